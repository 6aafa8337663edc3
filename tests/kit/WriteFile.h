#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace testkit {

// Writes a fixture file, making its folders; returns its path.
inline std::filesystem::path WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace testkit
