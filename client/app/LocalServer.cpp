#include "client/app/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path ServerBesideUs() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("bingo-server") : self.parent_path() / "bingo-server";
}

}  // namespace

std::unique_ptr<LocalServer> LocalServer::Start(const std::filesystem::path& dataDir, std::filesystem::path program,
                                               bool virtualTime) {
    if (program.empty()) program = ServerBesideUs();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        spdlog::error("local server: no pipe: {}", std::strerror(errno));
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // Its database and secrets stay in a folder of their own inside the game's data dir.
    const std::string db = "sqlite:" + (dataDir / "server" / "bingo.db").string();
    const std::string programText = program.string();
    std::vector<std::string> args = {programText, "--port", "0", "--db", db};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Our environment, with the ball interval of a virtual clock in place of any given one.
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (!virtualTime || std::string_view(*entry).rfind("BINGO_BALL_SECONDS=", 0) != 0) env.emplace_back(*entry);
    if (virtualTime) env.push_back(std::string("BINGO_BALL_SECONDS=") + virtualBallSeconds);
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        spdlog::error("local server: cannot start {}: {}", programText, std::strerror(spawned));
        return nullptr;
    }
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    spdlog::info("local server: started {} (pid {})", programText, pid);
    return std::unique_ptr<LocalServer>(new LocalServer(pid, pipeFds[0]));
}

LocalServer::~LocalServer() {
    if (_output >= 0) close(_output);
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

const std::string& LocalServer::Poll() {
    if (_failed || _output < 0) return _baseAddress;
    // Drained every frame, so a server that goes on printing never blocks on a full pipe.
    char buffer[4096];
    while (true) {
        const ssize_t got = read(_output, buffer, sizeof buffer);
        if (got > 0) {
            if (_baseAddress.empty()) _pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) _failed = true;   // the server closed its output: it has stopped
        break;
    }
    if (!_baseAddress.empty()) return _baseAddress;
    static constexpr std::string_view prefix = "listening on ";
    const auto newline = _pending.find('\n');
    if (newline != std::string::npos) {
        const std::string line = _pending.substr(0, newline);
        if (line.rfind(prefix, 0) == 0) {
            _baseAddress = "http://" + line.substr(prefix.size());
            spdlog::info("local server: ready at {}", _baseAddress);
        } else {
            _failed = true;
        }
    }
    if (_failed && _baseAddress.empty()) spdlog::error("local server: stopped before it listened");
    return _baseAddress;
}
