/*
 * Implements a blocking loopback client socket whose reads are bounded by poll against a deadline.
 * ReadAnswer gathers bytes in _pending, cuts one answer off the front and leaves the rest, so
 * answers that arrive together come out one per call, and Readable looks there before it asks the
 * socket. A failed connect leaves _fd at -1, so a caller checks Connected() before sending or
 * reading. PostRequest builds text that Send can pass on whole or in pieces.
 */
#include "tests/server/harness/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_server {
namespace {

// Clamped at zero because poll takes a negative timeout as "wait for ever".
int MillisLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

RawConnection::RawConnection(int port, const std::string& source) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_fd < 0) return;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // Binding first fixes the source address the server sees; the port in `from` stays 0, so the
    // system picks a free one.
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(_fd);
        _fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (_fd >= 0) ::close(_fd);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken
        // connection into an error return instead of a SIGPIPE that would end the test binary.
        ssize_t sent = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawConnection::Readable() const {
    pollfd p{_fd, POLLIN, 0};
    return !_pending.empty() || ::poll(&p, 1, 0) > 0;
}

HttpAnswer RawConnection::ReadAnswer(std::chrono::seconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    std::string& text = _pending;
    auto more = [&] {
        pollfd p{_fd, POLLIN, 0};
        if (::poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
        char buffer[16384];
        ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        text.append(buffer, static_cast<std::size_t>(got));
        return true;
    };
    std::size_t end;
    // On a timeout or a close the answer has status 0, and the bytes read so far stay in _pending.
    while ((end = text.find("\r\n\r\n")) == std::string::npos)
        if (!more()) return {};
    std::string head = text.substr(0, end);
    std::size_t length = 0;
    for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
        // On the last header line the inner find gives npos; the length is then huge and substr
        // cuts it at the end of `head`.
        std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        for (auto& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // 15 is the length of "content-length:", and strtoul skips the space after it. Without
        // this header the length stays 0 and the body comes back empty.
        if (line.rfind("content-length:", 0) == 0) length = std::strtoul(line.c_str() + 15, nullptr, 10);
    }
    while (text.size() < end + 4 + length)
        if (!more()) return {};
    // The status is the number after the first space: "HTTP/1.1 200 OK" gives 200.
    HttpAnswer answer{std::atoi(head.c_str() + head.find(' ') + 1), text.substr(end + 4, length)};
    text.erase(0, end + 4 + length);
    return answer;
}

bool RawConnection::ClosedByServer(std::chrono::seconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        pollfd p{_fd, POLLIN, 0};
        if (::poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
        char buffer[4096];
        // Bytes that still arrive are thrown away; an orderly end (0) and a reset (-1) both count
        // as closed.
        if (::recv(_fd, buffer, sizeof buffer, 0) <= 0) return true;
    }
}

std::string PostRequest(std::string_view command, std::string_view body, std::string_view token) {
    std::string text = "POST /api/v1/" + std::string(command) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) text += "Authorization: Bearer " + std::string(token) + "\r\n";
    text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    text += body;
    return text;
}

}  // namespace testing_server
