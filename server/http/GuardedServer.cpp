#include "server/http/GuardedServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting connection looks at the stop flag and the free workers.
constexpr auto kSlice = std::chrono::milliseconds(100);
// How long a kept-alive connection may idle before it gives a crowded server its worker back:
// a client sending its next request at once must not find the connection closed under it.
constexpr auto kIdleGrace = std::chrono::milliseconds(500);

thread_local bool tCloseAfterAnswer = false;

int PollMillis(Clock::duration left) {
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(std::min<Clock::duration>(left, kSlice));
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(millis.count(), 0));
}

void Address(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
    std::array<char, NI_MAXHOST> host{};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(), nullptr, 0,
                    NI_NUMERICHOST) == 0)
        ip = host.data();
    port = address.ss_family == AF_INET    ? ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port)
           : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)
                                           : 0;
}

}  // namespace

// One connection's socket as the library reads and writes it: reads end at the request's
// deadline, after its share of bytes, or when the server stops.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, const std::atomic<bool>& stopping, std::chrono::seconds writeTimeout)
        : _sock(sock), _stopping(stopping), _writeTimeout(writeTimeout) {}

    void StartRequest(Clock::time_point deadline, std::size_t bytes) {
        _deadline = deadline;
        _bytesLeft = bytes;
    }
    bool Buffered() const { return _offset < _size; }
    // Waits until the socket is readable, at most `until`; false at the end of the wait.
    bool WaitReadable(Clock::time_point until) const {
        for (;;) {
            if (_stopping) return false;
            auto left = until - Clock::now();
            if (left <= Clock::duration::zero()) return false;
            pollfd p{_sock, POLLIN, 0};
            int ready = ::poll(&p, 1, PollMillis(left));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
    }

    bool is_readable() const override { return Buffered() || WaitReadable(_deadline); }
    bool is_writable() const override {
        pollfd p{_sock, POLLOUT, 0};
        return ::poll(&p, 1, static_cast<int>(_writeTimeout.count() * 1000)) > 0;
    }

    ssize_t read(char* ptr, size_t size) override {
        if (!Buffered()) {
            if (_bytesLeft == 0 || !WaitReadable(_deadline)) return -1;
            ssize_t got = ::recv(_sock, _buffer.data(), std::min(_buffer.size(), _bytesLeft), 0);
            if (got <= 0) return got;
            _offset = 0;
            _size = static_cast<std::size_t>(got);
            _bytesLeft -= _size;
        }
        std::size_t n = std::min(size, _size - _offset);
        std::memcpy(ptr, _buffer.data() + _offset, n);
        _offset += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return ::send(_sock, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, length, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, length, ip, port);
    }
    socket_t socket() const override { return _sock; }

private:
    socket_t _sock;
    const std::atomic<bool>& _stopping;
    std::chrono::seconds _writeTimeout;
    Clock::time_point _deadline;
    std::size_t _bytesLeft = 0;
    std::array<char, 4096> _buffer{};
    std::size_t _offset = 0;
    std::size_t _size = 0;
};

void GuardedServer::Stop() {
    _stopping = true;
    stop();
}

void GuardedServer::CloseAfterThisAnswer() { tCloseAfterAnswer = true; }

bool GuardedServer::Crowded() const { return _limits.workers - _busy < std::max(1, _limits.workers / 4); }

bool GuardedServer::AwaitRequest(DeadlineStream& stream, bool first) {
    if (stream.Buffered()) return true;
    // A new connection's first request is due within the deadline; a kept-alive one may idle
    // for the keep-alive time, unless, past a short grace, a quarter of the workers is no
    // longer free.
    const auto idleSince = Clock::now();
    auto until = idleSince + (first ? _limits.requestDeadline : std::chrono::seconds(keep_alive_timeout_sec_));
    while (Clock::now() < until) {
        if (!first && Clock::now() - idleSince >= kIdleGrace && Crowded()) return false;
        if (stream.WaitReadable(std::min(until, Clock::now() + kSlice))) return true;
        if (_stopping) return false;
    }
    return false;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    ++_busy;
    int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    DeadlineStream stream(sock, _stopping, std::chrono::seconds(write_timeout_sec_));
    auto firstDeadline = Clock::now() + _limits.requestDeadline;
    for (std::size_t served = 0; !_stopping && AwaitRequest(stream, served == 0); ++served) {
        stream.StartRequest(served == 0 ? firstDeadline : Clock::now() + _limits.requestDeadline, _limits.requestBytes);
        tCloseAfterAnswer = false;
        // A crowded server answers this request with "Connection: close" rather than dropping
        // the connection once the client may already be sending its next one.
        bool last = served + 1 >= keep_alive_max_count_ || Crowded();
        bool closed = false;
        bool ok = process_request(stream, last, closed, nullptr);
        if (!ok || closed || last || tCloseAfterAnswer) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    --_busy;
    return true;
}

}  // namespace server
