#include "client/app/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Logging.h"

extern char** environ;

namespace {

std::filesystem::path ServerBesideUs() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("bingo-server") : self.parent_path() / "bingo-server";
}

// The server's own lines carry its level as "[error]", "[warning]", ...; the player's terminal
// shows the bad news, the log keeps everything.
// Gives the line's text after its level when it is an error.
std::optional<std::string> LogServerLine(const std::string& line) {
    const std::string text = "server: " + line;
    for (std::string_view level : {"[error] ", "[critical] "}) {
        if (auto at = line.find(level); at != std::string::npos) {
            spdlog::error("{}", text);
            return line.substr(at + level.size());
        }
    }
    if (line.find("[warning]") != std::string::npos)
        spdlog::warn("{}", text);
    else
        platform::Logging::FileOnly()->info("{}", text);
    return std::nullopt;
}

// Takes the complete lines off the front of `pending`.
template <typename Each>
void TakeLines(std::string& pending, Each each) {
    std::size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, newline);
        pending.erase(0, newline + 1);
        each(line);
    }
}

// Appends what can be read now; false once the writer has closed its end.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got != 0;
    }
}

}  // namespace

std::unique_ptr<LocalServer> LocalServer::Start(const std::filesystem::path& dataDir, std::filesystem::path program,
                                                bool virtualTime, std::optional<std::uint64_t> playSeed) {
    if (program.empty()) program = ServerBesideUs();
    int pipeFds[2], errorFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        spdlog::error("local server: no pipe: {}", std::strerror(errno));
        return nullptr;
    }
    if (pipe2(errorFds, O_CLOEXEC) != 0) {
        spdlog::error("local server: no pipe: {}", std::strerror(errno));
        close(pipeFds[0]);
        close(pipeFds[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFds[1], STDERR_FILENO);
    // Its database and secrets stay in a folder of their own inside the game's data dir. The
    // player's progress there is a copy kept for play without a server of one's own, so a file
    // that cannot be opened is moved aside and replaced rather than ending every start.
    const std::string db = "sqlite:" + (dataDir / "server" / "bingo.db").string();
    const std::string programText = program.string();
    std::vector<std::string> args = {programText, "--port", "0", "--db", db, "--reset-damaged-db"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Our environment, with the ball interval of a virtual clock in place of any given one.
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if ((!virtualTime || std::string_view(*entry).rfind("BINGO_BALL_SECONDS=", 0) != 0) &&
            (!playSeed || std::string_view(*entry).rfind("BINGO_PLAY_SEED=", 0) != 0))
            env.emplace_back(*entry);
    if (virtualTime) env.push_back(std::string("BINGO_BALL_SECONDS=") + virtualBallSeconds);
    if (playSeed) env.push_back("BINGO_PLAY_SEED=" + std::to_string(*playSeed));
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    close(errorFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        close(errorFds[0]);
        spdlog::error("local server: cannot start {}: {}", programText, std::strerror(spawned));
        return nullptr;
    }
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    fcntl(errorFds[0], F_SETFL, O_NONBLOCK);
    spdlog::info("local server: started {} (pid {})", programText, pid);
    return std::unique_ptr<LocalServer>(new LocalServer(pid, pipeFds[0], errorFds[0]));
}

LocalServer::~LocalServer() {
    if (_output >= 0) close(_output);
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    // What it said while stopping.
    if (_errors >= 0) {
        fcntl(_errors, F_SETFL, 0);
        ReadErrors();
        if (!_pendingErrors.empty()) LogErrorLine(_pendingErrors);
        close(_errors);
    }
}

void LocalServer::ReadErrors() {
    if (_errors < 0) return;
    Drain(_errors, _pendingErrors);
    TakeLines(_pendingErrors, [this](const std::string& line) { LogErrorLine(line); });
}

void LocalServer::LogErrorLine(const std::string& line) {
    if (auto error = LogServerLine(line)) _lastError = *error;
}

const std::string& LocalServer::Poll() {
    // Its errors first, so the log says why before it says that the server stopped.
    ReadErrors();
    if (_failed || _output < 0) return _baseAddress;
    ReadOutput();
    return _baseAddress;
}

// Drained every frame, so a server that goes on printing never blocks on a full pipe. Before it
// listens it may say that it moved a damaged database aside; anything else is a failure.
void LocalServer::ReadOutput() {
    const bool open = Drain(_output, _pending);
    static constexpr std::string_view listening = "listening on ";
    static constexpr std::string_view damaged = "moved aside damaged database ";
    TakeLines(_pending, [this](const std::string& line) {
        if (!_baseAddress.empty() || _failed) return;
        if (line.rfind(listening, 0) == 0) {
            _baseAddress = "http://" + line.substr(listening.size());
            spdlog::info("local server: ready at {}", _baseAddress);
        } else if (line.rfind(damaged, 0) == 0) {
            _damagedDatabase = line.substr(damaged.size());
            spdlog::warn("local server: could not open its database; moved it to {} and started afresh",
                         _damagedDatabase);
        } else {
            _failed = true;
        }
    });
    if (!open) {
        // The server closed its output: it has stopped. Take its last words first.
        ReadErrors();
        if (_baseAddress.empty()) _failed = true;
        close(_output);
        _output = -1;
    }
    if (_failed && _baseAddress.empty()) spdlog::error("local server: stopped before it listened");
}
