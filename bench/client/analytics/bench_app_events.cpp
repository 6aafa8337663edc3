// What one analytics event costs the frame that sends it: the operation filling its
// parameters and the queue taking it, with the file kept by the queue's own thread.
#include <unistd.h>
#include <filesystem>

#include "bench/common/BenchReport.h"
#include "client/analytics/AppEventManager.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "platform/QueuedAppEventLog.h"

namespace {

void BM_EventOnTheFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-events-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    {
        auto storage = LocalStorage::Open(dir).Release();
        SpecDataManager spec(*storage);
        PlayerDataManager player(*storage, spec);
        player.userData.uid = "100123";
        player.userData.prev_access_datetime =
            std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - std::chrono::hours(48);
        player.userData.user_item = {{1, 2}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 4}, {7, 0}};
        GameDataManager match;
        // Nothing is sent: the queue grows to its bound and drops, as with a server away.
        platform::QueuedAppEventLog log(
            dir / "queue", [](const auto&, auto) {}, [] { return std::int64_t{0}; });
        AppEventManager events(log, AppEventCommonParameters({.player = &player,
                                                              .spec = &spec,
                                                              .match = &match,
                                                              .inMatchScene = [] { return true; },
                                                              .now = [] { return std::chrono::system_clock::now(); }}));
        // The event with the most player parameters.
        for (auto _ : state) events.SendAppEventDailyPlayerStatus(), events.SendAppEventGameStart();
        state.SetItemsProcessed(state.iterations() * 2);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EventOnTheFrame);

void Print(const bench::Results& results) {
    const double perEvent = bench::At(results, "BM_EventOnTheFrame") / 2;
    std::printf("# one event on the frame: %.2f us\n", perEvent * 1e6);
    bench::Figure("app_event_on_frame", perEvent / 20e-6, "of 20 us", "<= 1");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunAndReport(argc, argv, Print); }
