/*
 * Collects what is written to stderr by pointing its descriptor at a pipe from construction until
 * Lines is called. Lines restores the old stderr and splits the collected text; later calls return
 * nothing.
 */
#include "platform/StderrCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

StderrCapture::StderrCapture() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // A writer that fills the pipe loses the rest rather than blocking the game.
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // Text buffered earlier belongs to the old stderr, so it goes out before the switch.
    std::fflush(stderr);
    _saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (_saved < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
        if (_saved >= 0) close(_saved);
        _saved = -1;
        close(fds[0]);
        fds[0] = -1;
    }
    close(fds[1]);
    _read = fds[0];
}

// Puts stderr back if nobody called Lines; the text is discarded.
StderrCapture::~StderrCapture() { Lines(); }

std::vector<std::string> StderrCapture::Lines() {
    std::vector<std::string> lines;
    if (_saved < 0) return lines;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    _saved = -1;
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(_read, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(_read);
    _read = -1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty lines are left out, and a last line without a newline still counts.
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace platform
