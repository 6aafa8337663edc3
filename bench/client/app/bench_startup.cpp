// Cold start of the game as a whole process, with the art cache already warm.
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "bench/common/BenchReport.h"
#include "tests/kit/TempDir.h"

// The headless program is spawned with zero seconds to run and waited for, so each sample spans a
// whole process from spawn to exit. main makes one untimed run first, and the timed runs then
// reuse the same temporary directory through dataDir. The resulting mean is reported against a 150
// ms budget.
extern char** environ;

namespace {

std::string dataDir;

void RunOnce() {
    std::string program = BINGO_PROGRAM;
    std::string args[] = {program, "--headless", "--seconds", "0", "--data-dir", dataDir};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

void BM_ColdStart(benchmark::State& state) {
    for (auto _ : state) RunOnce();
}
// Wall time is used because the work happens in a child process, which the benchmark's own CPU
// clock does not count. The iteration count and clock become part of the name main looks up.
BENCHMARK(BM_ColdStart)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    testkit::TempDir data("bingo-bench");
    dataDir = data.Path().string();
    RunOnce();  // fills the art cache
    int code = bench::RunAndReport(argc, argv, [](const bench::Results& results) {
        const double seconds = bench::At(results, "BM_ColdStart/iterations:15/real_time");
        bench::Figure("startup_headless_warm_cache", seconds / 0.150, "budget", "< 1 (150 ms)");
        bench::Figure("startup_headless_warm_cache_ms", seconds * 1e3, "ms", "< 150");
    });
    return code;
}
