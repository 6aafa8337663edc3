#pragma once
// The access lines, written by a thread of their own: a request only copies its line into a
// bounded buffer and never waits for the disk. When the buffer is full (the disk stalls, say)
// the line is dropped and counted, and the count is written into the log once writing goes on.
// The file is rotated by size: past `rotateBytes` it becomes PATH.1 (replacing the one before)
// and a new PATH is started, so the log never holds much more than twice that.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

class AccessLog {
public:
    AccessLog(std::filesystem::path path, std::size_t rotateBytes, std::size_t bufferBytes = 4 << 20);
    ~AccessLog();  // writes what is buffered
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // One line, without its newline. Never blocks on the disk.
    void Add(std::string_view line);
    // Lines dropped so far, over the log's life.
    std::uint64_t Dropped() const;

private:
    void Run();
    void Write(const std::string& text);  // on the writer thread, rotating as it goes
    bool WriteAll(std::string_view text);
    void Open();
    void Rotate();

    const std::filesystem::path _path;
    const std::size_t _rotateBytes;
    const std::size_t _bufferBytes;
    int _fd = -1;
    std::size_t _fileBytes = 0;  // of the current file

    mutable std::mutex _mutex;  // guards the next four
    std::condition_variable _wake;
    std::string _pending;
    std::uint64_t _droppedSinceWritten = 0;
    std::uint64_t _droppedInAll = 0;
    bool _stop = false;
    std::thread _writer;
};

}  // namespace server
