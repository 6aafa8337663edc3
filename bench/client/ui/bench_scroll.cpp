// One frame of a recycling list while it is flung: the glide, the recycling of the rows that
// leave the view and their new data. The cost must not grow with the number of items.
#include <cmath>
#include <memory>
#include <vector>

#include "bench/common/BenchReport.h"
#include "client/ui/DynamicScroll.h"
#include "client/ui/ObjectGenerator.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr double frameBudget = 0.020;

struct Entry {
    int number = 0;
};

class EntryRow final : public DynamicScrollItem<Entry> {
public:
    void SetData(const Entry& data, int index, DynamicScroll<Entry>* scroll) override {
        DynamicScrollItem::SetData(data, index, scroll);
        number = data.number;
    }
    int number = 0;
};

class EntryList final : public DynamicScroll<Entry> {};

// A 720 x 1280 screen with one list of `count` rows of 100 in a 600 x 1100 viewport.
struct Scene {
    explicit Scene(int count) {
        engine.SetScreenSize({720, 1280});
        engine.PersistentScene().CreateObject("Services").AddComponent<ObjectGenerator>();
        auto& canvas = engine.ActiveScene().CreateObject("UICanvas");
        canvas.AddComponent<engine::CanvasScaler>();
        canvas.AddComponent<engine::Canvas>();
        auto& view = canvas.AddChild("List");
        view.GetTransform().SetSizeDelta({600, 1100});
        auto& content = view.AddChild("Content");
        list = &view.AddComponent<EntryList>();
        list->content = &content;
        list->contentCornerPos = ScrollContentPos::Up_Left;
        list->decelerationRate = 0.5f;
        std::vector<Entry> entries(count);
        for (int i = 0; i < count; ++i) entries[i].number = i;
        list->SetScroll(std::move(entries), {"EntryRow", [](engine::GameObject& root) {
                                                 root.GetTransform().SetSizeDelta({600, 100});
                                                 root.AddComponent<engine::Image>();
                                                 root.AddComponent<EntryRow>();
                                             }});
        engine.StepFrames(1);
    }

    void Frame() {
        // A hard fling, renewed before it slows and turned round within the first 80 rows, so
        // each list size runs the same motion and only the data behind it differs.
        float offset = list->content.Get()->GetTransform().AnchoredPosition().y;
        if (offset > 7000) direction = -1;
        if (offset < 2000) direction = 1;
        if (std::abs(list->Velocity().y) < 4000 || list->Velocity().y * direction < 0)
            list->SetVelocity({0, 6000 * direction});
        engine.Tick(0.02f);
    }

    float direction = 1;
    engine::Engine engine;
    EntryList* list = nullptr;
};

void BM_FlingFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
    benchmark::DoNotOptimize(scene.list->items.front()->index);
}
BENCHMARK(BM_FlingFrame)->Arg(100)->Arg(10000)->Arg(100000)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& r) {
        double small = bench::At(r, "BM_FlingFrame/100/min_time:1.000");
        double mid = bench::At(r, "BM_FlingFrame/10000/min_time:1.000");
        double large = bench::At(r, "BM_FlingFrame/100000/min_time:1.000");
        bench::Figure("scroll_fling_frame_10000_rows", mid / frameBudget, "budget", "< 0.02");
        bench::Figure("scroll_fling_100000_vs_100", small > 0 ? large / small : 0, "x", "~1");
    });
}
