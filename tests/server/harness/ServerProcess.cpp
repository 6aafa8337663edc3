/*
 * Runs the server binary with fork and execve and talks to it over HTTP. Start builds the child's
 * arguments and environment, sends its output to files in the data dir and learns the port from
 * its first output line, since it is started with port 0. _pid is the shared state: it is above
 * zero while a child has not been reaped, and Running, Stop and Kill set it to -1 once waitpid has
 * collected it, so a later call cannot signal a reused process id. The command helpers all go
 * through PostPath.
 */
#include "tests/server/harness/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_server {
namespace {

// A file that does not exist yet reads as an empty string, which the polling loops rely on.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::map<std::string, std::string> DefaultServerEnv() {
    return {{"BINGO_RECEIPT_KEY", kTestReceiptKey},
            {"BINGO_ADMIN_PASSWORD", kTestAdminPassword},
            {"BINGO_TOKEN_PEPPER", "test token pepper"},
            {"BINGO_THREADS", "16"},
            {"BINGO_DB_POOL", "8"},
            {"BINGO_RANK_REFRESH", "0"}};  // rankings checked right after each match
}

ServerProcess::ServerProcess(std::string db, std::filesystem::path dataDir, std::map<std::string, std::string> env)
    : _db(std::move(db)), _dataDir(std::move(dataDir)), _env(std::move(env)) {
    Start();
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Start() {
    std::filesystem::create_directories(_dataDir);
    auto out = _dataDir / "server.out";
    auto err = _dataDir / "server.log";
    // A file left by an earlier server in this directory would otherwise be read as this one's
    // first line and give its old port.
    std::filesystem::remove(out);

    // The child's environment: ours without any BINGO_ setting or one the test sets, plus the
    // test's; the data dir is the test's own unless the test names one ("" for none).
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        // Dropping names that _env also holds keeps each of them in the list once, with the test's
        // value.
        if (entry.rfind("BINGO_", 0) != 0 && !_env.count(std::string(entry.substr(0, entry.find('=')))))
            envText.emplace_back(entry);
    }
    for (const auto& [name, value] : _env) envText.push_back(name + "=" + value);
    if (!_env.count("BINGO_DATA_DIR")) envText.push_back("BINGO_DATA_DIR=" + _dataDir.string());
    // execve wants null-terminated arrays of pointers. They point into envText and argText, so
    // neither vector may change after this.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText{BINGO_SERVER_BIN, "--port", "0", "--db", _db};
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Everything that allocates is done before the fork; the child only opens files, redirects and
    // calls execve.
    _pid = fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Opened for appending, unlike server.out, so the log of an earlier server on the same
        // data dir is kept.
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(o, 1);
        dup2(e, 2);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the parent's exit handlers and buffers, and
        // the parent then sees the child as gone.
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = ReadAll(out);
        auto eol = text.find('\n');
        // Waiting for the line end keeps a half-written port from being parsed.
        if (eol != std::string::npos) {
            const std::string prefix = "listening on 127.0.0.1:";
            if (text.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected first line: " + text);
            _port = std::stoi(text.substr(prefix.size(), eol - prefix.size()));
            return;
        }
        if (!Running()) throw std::runtime_error("bingo-server exited at start:\n" + Log());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The exception leaves the constructor, so the destructor will not run and the child has to be
    // ended here.
    Kill();
    throw std::runtime_error("bingo-server did not start:\n" + Log());
}

bool ServerProcess::Running() {
    if (_pid <= 0) return false;
    int status = 0;
    // WNOHANG returns at once: 0 while the child lives, its pid once it has ended, which also
    // reaps it.
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = -1;
        return false;
    }
    return true;
}

int ServerProcess::Stop() {
    if (_pid <= 0) return 0;
    kill(_pid, SIGTERM);
    // 1000 rounds of 10 ms give the server about ten seconds to finish before it is killed.
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            // A child ended by a signal has no exit status and gives -1 as well.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
}

void ServerProcess::Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    int status = 0;
    // Blocks until the child is really gone, so its port and files are free when Kill returns.
    waitpid(_pid, &status, 0);
    _pid = -1;
}

std::string ServerProcess::Log() const { return ReadAll(_dataDir / "server.log"); }

std::string ServerProcess::AccessLog() const { return ReadAll(_dataDir / "access.log"); }

std::string ServerProcess::AccessLogSoFar() const {
    // The counter is shared by all ServerProcess objects, so each call looks for a marker of its
    // own.
    static int markers = 0;
    const std::string marker = "/log-marker-" + std::to_string(++markers);
    PostPath(marker, "{}", "");
    std::string log;
    // Gives up after about five seconds and returns the log as it then stands, without the marker.
    for (int tries = 0; tries < 500; ++tries) {
        log = AccessLog();
        if (log.find(marker) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return log;
}

long ServerProcess::ResidentBytes() const {
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    // The kernel gives VmRSS in kB, hence the factor 1024; 0 means the line could not be read, as
    // when the process has gone.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return 0;
}

HttpAnswer ServerProcess::PostPath(const std::string& path, const std::string& body, const std::string& token) const {
    httplib::Client client("127.0.0.1", _port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(20, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = client.Post(path.c_str(), headers, body, "application/json");
    // No result means the exchange itself failed; an HTTP error status is still returned as an
    // answer.
    if (!result) return {};
    return {result->status, result->body};
}

HttpAnswer ServerProcess::PostRaw(std::string_view command, const std::string& body, const std::string& token) const {
    return PostPath("/api/v1/" + std::string(command), body, token);
}

void ServerProcess::AdvanceClock(std::chrono::milliseconds by) const {
    auto answer = PostPath("/test/clock", nlohmann::json{{"advance_ms", by.count()}}.dump(), "").Json();
    // A body that is not JSON parses to a discarded value, so is_object() has to come before
    // value(), which throws on anything but an object.
    if (!answer.is_object() || answer.value("code", -1) != 0)
        throw std::runtime_error("the server's clock did not move: " + answer.dump());
}

nlohmann::json ServerProcess::Post(std::string_view command, const nlohmann::json& body,
                                   const std::string& token) const {
    return PostRaw(command, body.dump(), token).Json();
}

nlohmann::json SignInGuest(const ServerProcess& server, const std::string& deviceId) {
    auto answer = server.Post("user/login", {{"uid", "10002"},
                                             {"platform", "android"},
                                             {"device_id", deviceId},
                                             {"user_version", "1.0"},
                                             {"social_type", 1},
                                             {"social_id", ""},
                                             {"social_name", ""},
                                             {"onesignal_player_id", ""}});
    if (!answer.is_object() || answer.value("code", -1) != 0)
        throw std::runtime_error("guest sign-in failed: " + answer.dump());
    return answer["data"];
}

}  // namespace testing_server
