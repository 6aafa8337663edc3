#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <string>

// Which base address is used.
enum class URLList { Dev = 0, Release = 1 };

// Deployment values of the transport; none of them is a literal in the code that sends.
struct NetSettings {
    // Entry 0 the development base, entry 1 the release base, both without a trailing slash.
    std::array<std::string, 2> strURLLists;
    URLList ConnectURL = URLList::Release;
    // A server that never answers must not leave the player waiting forever.
    std::chrono::milliseconds timeout{30000};
    std::size_t maxAnswerBytes = 16 * 1024 * 1024;
    // The account-reset command is sent only when this is set.
    std::string adminPassword;
};

// What every request says about this installation.
struct DeviceFacts {
    std::string deviceId;
    std::string appVersion;
};
