/*
 * Makes a uniquely named directory and deletes its whole tree later, unless its path was cleared.
 */
#include "tests/kit/TempDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace testkit {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = pattern;
}

TempDir::~TempDir() {
    if (_path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace testkit
