#pragma once
// The real bingo-server as a child process on a free loopback port, with its log in a file,
// and a small HTTP client for its commands.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace testing_server {

struct HttpAnswer {
    int status = 0;  // 0: no answer at all
    std::string body;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// Settings every test server gets unless a test overrides them.
std::map<std::string, std::string> DefaultServerEnv();
inline constexpr const char* kTestReceiptKey = "test receipt key";
inline constexpr const char* kTestAdminPassword = "adm1n-pw";

class ServerProcess {
public:
    // `db` as for --db; `dataDir` holds the log files (and the secrets the server generates).
    ServerProcess(std::string db, std::filesystem::path dataDir,
                  std::map<std::string, std::string> env = DefaultServerEnv());
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return _port; }
    bool Running();
    // SIGTERM and wait; returns the exit status (or -1 when it had to be killed).
    int Stop();
    void Kill();                    // SIGKILL, as a crash would
    std::string Log() const;        // everything it wrote to stderr
    std::string AccessLog() const;  // its access lines (in the data dir), as far as written
    // Every access line of the requests answered so far: a marker request is sent and the log
    // read once the marker's line is in it (lines are written in order).
    std::string AccessLogSoFar() const;
    long ResidentBytes() const;  // its resident memory now

    HttpAnswer PostRaw(std::string_view command, const std::string& body, const std::string& token = "") const;
    // The answer as JSON; a discarded value when it is not JSON.
    nlohmann::json Post(std::string_view command, const nlohmann::json& body = nlohmann::json::object(),
                        const std::string& token = "") const;
    // Moves the server's clock on; the server must run with BINGO_TEST_CLOCK=1.
    void AdvanceClock(std::chrono::milliseconds by) const;

private:
    void Start();
    HttpAnswer PostPath(const std::string& path, const std::string& body, const std::string& token) const;

    std::string _db;
    std::filesystem::path _dataDir;
    std::map<std::string, std::string> _env;
    pid_t _pid = -1;
    int _port = 0;
};

// A guest's sign-in answer's `data`.
nlohmann::json SignInGuest(const ServerProcess& server, const std::string& deviceId);

}  // namespace testing_server
