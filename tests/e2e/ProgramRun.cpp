/*
 * Starts a program as a child process, collects what it prints and reports how it ended. The
 * parent's environment is merged with the caller's changes, and the child's stdout and stderr are
 * joined to one pipe. A loop then reads that pipe until it closes or the deadline passes, asking
 * stopWhen between reads. The child is reaped last, since its status decides the exit code.
 */
#include "tests/e2e/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment, int timeoutSeconds,
                         const std::function<bool()>& stopWhen) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        const auto eq = text.find('=');
        // Splits at the first '=', so "A=b=c" gives the name "A" and the value "b=c".
        if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto& [name, value] : environment) {
        if (value.empty())
            env.erase(name);
        else
            env[name] = value;
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp points into the strings of envText, which must be complete by now: growing that vector
    // later could move them.
    for (auto& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : argText) argv.push_back(text.data());
    argv.push_back(nullptr);

    int fds[2];
    // Both pipe ends close on exec, while the dup2 copies at 1 and 2 stay open in the child.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the read below would never see end of file.
    close(fds[1]);
    ProgramResult result;
    if (spawned != 0) {
        close(fds[0]);
        result.output = "cannot start " + program;
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    bool timedOut = false;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (stopWhen && !result.stoppedWhenAsked && stopWhen()) {
            result.stoppedWhenAsked = true;
            // The loop goes on after SIGTERM, so output written during shutdown is still
            // collected, up to the same deadline.
            kill(pid, SIGTERM);
        }
        pollfd pfd{fds[0], POLLIN, 0};
        const int waitMs =
            stopWhen ? std::min<int>(100, static_cast<int>(left.count())) : static_cast<int>(left.count());
        if (poll(&pfd, 1, waitMs) <= 0) continue;
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, so a death by SIGTERM (15) gives 143.
    result.exitCode = timedOut ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
