#pragma once
#include <filesystem>
#include <string>

namespace testkit {

// A fresh directory under the system's temp dir, removed with everything in it when the
// object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "bingo-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Keeps the directory after this object goes (a cluster that outlives the program).
    void Release() { _path.clear(); }

private:
    std::filesystem::path _path;
};

}  // namespace testkit
