#pragma once
// The http library's server with its connections served here, so that no client can hold a
// worker for long: a whole request (headers and body) must arrive before its deadline or the
// connection is closed; no request takes more than its share of bytes from the socket; idle
// kept-alive connections give their worker back when few are free; and once Stop() is called,
// every connection ends as soon as the request it is answering (if any) is answered.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>

namespace server {

class GuardedServer final : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds requestDeadline;
        std::size_t requestBytes;  // headers and body as sent, chunk sizes included
        int workers;               // the size of the worker pool
    };
    explicit GuardedServer(Limits limits) : _limits(limits) {}

    void Stop();
    // For a handler: the connection it answers closes after this answer (the rest of a
    // refused body is never read).
    static void CloseAfterThisAnswer();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Waits for the next request's first byte; false when the connection should close instead.
    bool AwaitRequest(class DeadlineStream& stream, bool first);

    const Limits _limits;
    std::atomic<int> _busy{0};  // workers serving a connection
    std::atomic<bool> _stopping{false};
};

}  // namespace server
