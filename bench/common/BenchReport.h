#pragma once
// Runs the registered benchmarks quietly and prints figures as `NAME = VALUE UNIT (target T)`,
// so each program can state its timings as ratios against a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace bench {

// Seconds per iteration, by benchmark name (arguments included, as "BM_Frame/1000").
using Results = std::map<std::string, double>;

class Collector final : public benchmark::BenchmarkReporter {
public:
    explicit Collector(Results& out) : _out(out) {}
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            _out[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

private:
    Results& _out;
};

inline void Figure(const std::string& name, double value, const char* unit, const std::string& target) {
    std::printf("%s = %.4g %s (target %s)\n", name.c_str(), value, unit, target.c_str());
}

inline double At(const Results& results, const std::string& name) {
    auto it = results.find(name);
    return it == results.end() ? 0.0 : it->second;
}

// Call from main(): runs the benchmarks, then hands their results to `print`.
inline int RunAndReport(int argc, char** argv, const std::function<void(const Results&)>& print) {
    benchmark::Initialize(&argc, argv);
    Results results;
    Collector collector(results);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    print(results);
    return 0;
}

}  // namespace bench
