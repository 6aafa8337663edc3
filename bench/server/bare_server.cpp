// A plain cpp-httplib server answering one fixed body to every command path, set up as
// bingo-server sets up its own (thread pool, TCP_NODELAY, keep-alive, a wide accept queue):
// the baseline the server's command figures are measured against, in a process of its own.
// bare_server THREADS BODY_FILE; prints "listening on 127.0.0.1:PORT" once it accepts.
#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The library listens with a queue of 5 and has no setting for it; the server widens its queue
// by listening again on its bound socket, and so does this, on the one socket it has.
void WidenAcceptQueue() {
    for (int fd = 0; fd < 1024; ++fd) {
        int accepting = 0;
        socklen_t size = sizeof accepting;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) == 0 && accepting) ::listen(fd, SOMAXCONN);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_server THREADS BODY_FILE\n");
        return 2;
    }
    const int threads = std::stoi(argv[1]);
    std::ifstream in(argv[2]);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();

    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(100'000);
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.Post(R"(/api/v1/[a-z_]+/[a-z_]+)", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    WidenAcceptQueue();
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
}
