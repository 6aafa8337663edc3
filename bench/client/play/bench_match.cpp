// A whole four-card match played by itself, headless, as a process with its local server:
// game time over the CPU time it took, and the client's peak resident memory.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double matchSeconds = 420;  // a four-card match and its result, with room to spare

struct Run {
    double cpuSeconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

Run PlayOnce(const std::string& dataDir) {
    std::vector<std::string> args{BINGO_PROGRAM, "--headless", "--match",
                                  "4",           "--autoplay", "--seed",
                                  "7",           "--seconds",  std::to_string(matchSeconds),
                                  "--data-dir",  dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid = -1;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            // The client with its local server, which it stops and waits for (both are counted:
            // the CPU time summed, the memory as the larger peak of the two).
            run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                             usage.ru_stime.tv_usec / 1e6;
            run.peakMegabytes = usage.ru_maxrss / 1024.0;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/bingo-bench-match-XXXXXX";
    const std::string dataDir = mkdtemp(pattern);
    PlayOnce(dataDir);  // fills the art cache, as a player's second start would find it
    const Run run = PlayOnce(dataDir);
    std::filesystem::remove_all(dataDir);
    if (!run.ok || run.cpuSeconds <= 0) {
        std::printf("match_headless = failed\n");
        return 1;
    }
    std::printf("match_headless_game_over_cpu = %.4g x (target > 500)\n", matchSeconds / run.cpuSeconds);
    std::printf("match_headless_cpu_s = %.4g s for %.0f s of game time\n", run.cpuSeconds, matchSeconds);
    std::printf("match_client_peak_rss_mb = %.4g MB (target < 120)\n", run.peakMegabytes);
    return 0;
}
