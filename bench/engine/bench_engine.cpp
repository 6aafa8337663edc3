// A busy scene's frame (Tick and draw walk) as a share of the 20 ms frame budget; the cost per
// object of a small scene (1,000 objects) against a large one (100,000); and the time to tear a
// scene down per routine, 1,000 routines against 10,000.
#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/common/BenchReport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderContext.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "tests/kit/FakeRenderer.h"

namespace {

using namespace engine;

// Stands for a widget: a little work per frame and a rectangle to draw.
class Widget : public Component {
public:
    void Update() override { ++ticks; }
    void StartBlinking(int i) {
        if (i % 2)
            StartRoutine(EveryFrame());
        else
            StartRoutine(Every(0.1f + 0.01f * static_cast<float>(i % 7)));
    }
    long ticks = 0;

protected:
    void OnRender(RenderContext& ctx) override { ctx.renderer.FillRect(GetTransform().WorldRect(), ctx.Tint({})); }

private:
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Every(float seconds) {
        for (;;) {
            co_await WaitSeconds{seconds};
            ++ticks;
        }
    }
};

// Screens of 100 widgets (a root and 99 children); every fifth widget runs a routine and every
// tenth is moved by a looping tween, whatever the size.
void BuildScene(Engine& engine, int objects) {
    std::vector<Widget*> widgets;
    for (int r = 0; r < objects / 100; ++r) {
        auto& root = engine.ActiveScene().CreateObject("Root");
        for (int c = 0; c < 99; ++c) {
            auto& child = root.AddChild("Widget");
            child.GetTransform().SetAnchoredPosition({float(c), float(r % 100)});
            widgets.push_back(&child.AddComponent<Widget>());
        }
        widgets.push_back(&root.AddComponent<Widget>());
    }
    const int n = static_cast<int>(widgets.size());
    for (int i = 0; i < n / 5; ++i) widgets[static_cast<std::size_t>(i * 5)]->StartBlinking(i);
    for (int i = 0; i < n / 10; ++i) {
        Tweens::AnchorMoveY(widgets[static_cast<std::size_t>(i * 10 + 1)]->GetGameObject(), 100,
                            0.5f + 0.001f * float(i % 1000))
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_Frame(benchmark::State& state) {
    Engine engine;
    testkit::FakeRenderer renderer{{540, 960}};
    renderer.recording = false;
    BuildScene(engine, static_cast<int>(state.range(0)));
    engine.StepFrames(5);
    for (auto _ : state) {
        engine.Tick(0.02f);
        engine.Render(renderer);
    }
    benchmark::DoNotOptimize(renderer.drawn);
}
BENCHMARK(BM_Frame)->Arg(5000)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Seconds per object of one frame, over about `seconds` of frames.
double FramePerObject(int objects, double seconds) {
    Engine engine;
    testkit::FakeRenderer renderer{{540, 960}};
    renderer.recording = false;
    BuildScene(engine, objects);
    engine.StepFrames(5);
    const auto started = Clock::now();
    long frames = 0;
    do {
        engine.Tick(0.02f);
        engine.Render(renderer);
        ++frames;
    } while (Since(started) < seconds);
    return Since(started) / static_cast<double>(frames) / objects;
}

// Seconds per routine to tear down an engine whose objects each run one routine.
double TeardownPerRoutine(int routines) {
    auto engine = std::make_unique<Engine>();
    for (int i = 0; i < routines; ++i)
        engine->ActiveScene().CreateObject("Blinker").AddComponent<Widget>().StartBlinking(i);
    engine->StepFrames(2);
    const auto started = Clock::now();
    engine.reset();
    return Since(started) / routines;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The small and the large case in turn, several rounds; the median of the ratios of each
// round, so a machine that changes speed between rounds moves both sides alike.
struct Interleaved {
    double small = 0, large = 0, ratio = 0;
};
template <class F>
Interleaved Interleave(int rounds, F measure) {
    std::vector<double> small, large, ratios;
    for (int r = 0; r < rounds; ++r) {
        small.push_back(measure(false));
        large.push_back(measure(true));
        ratios.push_back(large.back() / small.back());
    }
    return {Median(small), Median(large), Median(ratios)};
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& r) {
        bench::Figure("engine_frame_5000_objects", bench::At(r, "BM_Frame/5000") / 0.020, "of the 20 ms frame",
                      "< 0.05");
        const auto frame =
            Interleave(7, [](bool large) { return large ? FramePerObject(100'000, 0.4) : FramePerObject(1000, 0.2); });
        std::printf(
            "# frame per object (median of 7 interleaved rounds): %.1f ns at 1,000 objects, %.1f ns at 100,000\n",
            frame.small * 1e9, frame.large * 1e9);
        bench::Figure("engine_frame_per_object_100k_vs_1k", frame.ratio, "x", "<= 1.5");
        const auto teardown =
            Interleave(7, [](bool large) { return large ? TeardownPerRoutine(10'000) : TeardownPerRoutine(1000); });
        std::printf(
            "# teardown per routine (median of 7 interleaved rounds): %.0f ns at 1,000 routines, %.0f ns at 10,000\n",
            teardown.small * 1e9, teardown.large * 1e9);
        bench::Figure("engine_teardown_per_routine_10k_vs_1k", teardown.ratio, "x",
                      "<= 1.5 (linear; a scan per owner would give 10)");
    });
}
