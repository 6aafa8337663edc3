/*
 * Makes a uniquely named directory with mkdtemp and removes it in the destructor, unless the path
 * was cleared before.
 */
#include "tests/server/harness/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <vector>

namespace testing_server {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = buffer.data();
}

TempDir::~TempDir() {
    if (_path.empty()) return;
    // The error_code form does not throw on a failed removal, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace testing_server
