#include "server/http/AccessLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace server {
namespace {

// The writer takes what has gathered at least this often, so a quiet server's lines still
// reach the file soon.
constexpr auto kFlushEvery = std::chrono::milliseconds(200);

std::size_t Lines(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

AccessLog::AccessLog(std::filesystem::path path, std::size_t rotateBytes, std::size_t bufferBytes)
    : _path(std::move(path)), _rotateBytes(rotateBytes), _bufferBytes(bufferBytes) {
    // A data dir nothing else has written to yet (a server on PostgreSQL) is made here.
    std::error_code ignored;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ignored);
    Open();
    if (_fd < 0) throw std::runtime_error("cannot open the access log " + _path.string() + ": " + std::strerror(errno));
    _writer = std::thread([this] { Run(); });
}

AccessLog::~AccessLog() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _writer.join();
    if (_fd >= 0) ::close(_fd);
}

void AccessLog::Add(std::string_view line) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(_mutex);
        if (_pending.size() + line.size() + 1 > _bufferBytes) {
            ++_droppedSinceWritten;
            ++_droppedInAll;
            return;
        }
        wasEmpty = _pending.empty();
        _pending.append(line);
        _pending.push_back('\n');
    }
    if (wasEmpty) _wake.notify_one();
}

std::uint64_t AccessLog::Dropped() const {
    std::lock_guard lock(_mutex);
    return _droppedInAll;
}

void AccessLog::Run() {
    std::string batch;
    for (;;) {
        std::uint64_t dropped = 0;
        bool stop = false;
        {
            std::unique_lock lock(_mutex);
            _wake.wait_for(lock, kFlushEvery, [&] { return _stop || !_pending.empty() || _droppedSinceWritten; });
            batch.swap(_pending);
            dropped = _droppedSinceWritten;
            _droppedSinceWritten = 0;
            stop = _stop;
        }
        // The count follows the lines that were kept: it is written once the disk takes lines again.
        if (dropped) batch += "access log: " + std::to_string(dropped) + " lines dropped while writing was held up\n";
        if (!batch.empty()) Write(batch);
        batch.clear();
        if (stop) return;
    }
}

void AccessLog::Write(const std::string& text) {
    if (_fd < 0) Open();  // a rotation that could not open the new file tries again
    std::string_view rest = text;
    while (!rest.empty()) {
        // What fits in the current file, in whole lines; a line longer than a file gets one alone.
        std::string_view part = rest;
        const bool fills = _fileBytes + rest.size() > _rotateBytes;
        if (fills) {
            const std::size_t room = _rotateBytes > _fileBytes ? _rotateBytes - _fileBytes : 0;
            const std::size_t cut = rest.substr(0, room).rfind('\n');
            if (cut == std::string_view::npos && _fileBytes > 0) {
                Rotate();
                continue;
            }
            part = rest.substr(0, (cut != std::string_view::npos ? cut : rest.find('\n')) + 1);
        }
        if (!WriteAll(part)) {
            // The disk refused (full, gone): these lines are lost and counted like dropped ones.
            const std::size_t lost = std::max<std::size_t>(1, Lines(rest));
            std::lock_guard lock(_mutex);
            _droppedSinceWritten += lost;
            _droppedInAll += lost;
            return;
        }
        rest.remove_prefix(part.size());
        if (fills) Rotate();
    }
}

bool AccessLog::WriteAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = _fd < 0 ? -1 : ::write(_fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        _fileBytes += static_cast<std::size_t>(written);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void AccessLog::Open() {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct stat st {};
    _fileBytes = _fd >= 0 && ::fstat(_fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

void AccessLog::Rotate() {
    if (_fd >= 0) ::close(_fd);
    std::filesystem::path old = _path;
    old += ".1";
    ::rename(_path.c_str(), old.c_str());
    Open();
}

}  // namespace server
