#pragma once
// A fresh directory under /tmp, removed with everything in it when the object goes.
#include <filesystem>
#include <string>

namespace testing_server {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "bingo-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Keeps the directory after this object goes (a cluster started for a later test).
    void Release() { _path.clear(); }

private:
    std::filesystem::path _path;
};

}  // namespace testing_server
