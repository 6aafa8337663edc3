/*
 * Checks an address for an accepted prefix, plain characters and length, then starts xdg-open on
 * it and keeps the child's pid in one process-wide list. Each Open first polls that list without
 * blocking, so an opener that has finished is collected by a later call. A successful status means
 * the process was started, not that a page was shown.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(b)) == a;
           });
}

bool Acceptable(std::string_view url) {
    bool web =
        StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "mailto:");
    bool printable = std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
    return web && printable && url.size() <= 4096;
}

// The opener exits on its own once the browser has the address; collect it so no zombie stays.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapFinished() {
    auto& children = Children();
    // waitpid gives 0 while the child still runs, which keeps the entry; a pid or -1 drops it.
    std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

base::Status UrlOpener::Open(std::string_view url) {
    ReapFinished();
    if (!Acceptable(url)) return base::Error{"only http, https and mailto addresses can be opened"};
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return base::Error{"cannot start xdg-open: " + std::string(std::strerror(rc))};
    Children().push_back(pid);
    return {};
}

}  // namespace platform
