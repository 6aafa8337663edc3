/*
 * Writes whole files through a synced temp file beside the target, and reads them back under a
 * size limit. Write and CreateOnce share WriteSynced and SyncDirectoryOf and differ in the step
 * between: rename replaces the target, link leaves an existing one alone. The bytes must be on
 * disk before the name points to them, or a crash could leave the name on an incomplete file.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Reads errno, so it must run before any other call that can change it.
base::Error SystemError(const char* what, const std::filesystem::path& path) {
    return base::Error{std::string(what) + " " + path.string() + ": " + std::strerror(errno)};
}

base::Status WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal came before any byte was written; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return SystemError("cannot write", path);
        // write may take fewer bytes than asked: if 4 of 10 went out, the next round sends the
        // other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

base::Status WriteSynced(const std::filesystem::path& path, std::string_view bytes) {
    // O_TRUNC clears a temp file left by an interrupted run, O_NOFOLLOW refuses a symlink in its
    // place, and 0600 gives a new file to its owner alone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return SystemError("cannot create", path);
    base::Status written = WriteAll(fd, bytes, path);
    if (written && ::fsync(fd) != 0) written = SystemError("cannot sync", path);
    // Closes in either case, but reports a close error only if nothing failed earlier, so the
    // first cause is kept.
    if (::close(fd) != 0 && written) written = SystemError("cannot close", path);
    if (!written) ::unlink(path.c_str());
    return written;
}

// A rename or link changes the directory, so the new name survives a crash for certain only after
// the directory is synced too.
base::Status SyncDirectoryOf(const std::filesystem::path& path) {
    auto dir = path.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open directory", dir);
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) return SystemError("cannot sync directory", dir);
    return {};
}

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    auto temp = path;
    temp += ".tmp";
    return temp;
}

base::Status AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    auto temp = TempPathFor(path);
    if (auto written = WriteSynced(temp, bytes); !written) return written;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Built before unlink, which may overwrite errno.
        auto error = SystemError("cannot replace", path);
        ::unlink(temp.c_str());
        return error;
    }
    return SyncDirectoryOf(path);
}

base::Status AtomicFile::CreateOnce(const std::filesystem::path& path, std::string_view bytes) {
    auto temp = TempPathFor(path);
    if (auto written = WriteSynced(temp, bytes); !written) return written;
    // link() refuses to replace an existing name, unlike rename().
    int rc = ::link(temp.c_str(), path.c_str());
    // Saved because the unlink below may change errno; restored for SystemError.
    int linkErrno = errno;
    ::unlink(temp.c_str());
    // EEXIST counts as success: the caller must read the file to learn whose bytes it holds.
    if (rc != 0 && linkErrno != EEXIST) {
        errno = linkErrno;
        return SystemError("cannot create", path);
    }
    return SyncDirectoryOf(path);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Checked again while reading, because the file may have grown since fstat.
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace platform
