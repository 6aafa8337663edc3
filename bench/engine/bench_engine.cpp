// One frame (Tick and draw walk) of a busy scene, as a share of the 20 ms frame budget.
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
        if (i % 2) StartRoutine(EveryFrame());
        else StartRoutine(Every(0.1f + 0.01f * static_cast<float>(i % 7)));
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

void BM_Frame(benchmark::State& state) {
    Engine engine;
    testkit::FakeRenderer renderer{{540, 960}};
    std::vector<Widget*> widgets;
    for (int r = 0; r < 50; ++r) {
        auto& root = engine.ActiveScene().CreateObject("Root");
        for (int c = 0; c < 99; ++c) {
            auto& child = root.AddChild("Widget");
            child.GetTransform().SetAnchoredPosition({float(c), float(r)});
            widgets.push_back(&child.AddComponent<Widget>());
        }
        widgets.push_back(&root.AddComponent<Widget>());
    }
    for (int i = 0; i < 1000; ++i) widgets[i * 5]->StartBlinking(i);
    for (int i = 0; i < 500; ++i) {
        Tweens::AnchorMoveY(widgets[i * 10 + 1]->GetGameObject(), 100, 0.5f + 0.001f * float(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    engine.StepFrames(5);
    for (auto _ : state) {
        engine.Tick(0.02f);
        engine.Render(renderer);
    }
    benchmark::DoNotOptimize(renderer.calls.size());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& r) {
        bench::Figure("engine_frame_5000_objects", bench::At(r, "BM_Frame") / 0.020, "budget", "< 0.05");
    });
}
