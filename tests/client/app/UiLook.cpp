// Draws what the UI framework shows into PNG files: a popup over the title scene with its
// backdrop, a button held and let go, and a 10,000-row list in the middle of a fling.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "client/app/GameScenes.h"
#include "client/ui/DynamicScroll.h"
#include "client/ui/GameArt.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/RectMask2D.h"
#include "platform/sdl/NullAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/kit/SaveFrame.h"

namespace {

struct Entry {
    int number = 0;
};

class EntryRow final : public DynamicScrollItem<Entry> {
public:
    engine::Text* label = nullptr;
    void SetData(const Entry& data, int index, DynamicScroll<Entry>* scroll) override {
        DynamicScrollItem::SetData(data, index, scroll);
        // The points fall by 7 for each number: entry 1 shows 99993 and entry 10000 shows 30000,
        // so the figure stays positive over the whole list.
        label->text =
            "Player " + std::to_string(data.number) + "   " + std::to_string(100000 - data.number * 7) + " pts";
    }
};

class EntryList final : public DynamicScroll<Entry> {};

engine::Template RowTemplate() {
    return {"EntryRow", [](engine::GameObject& root) {
                root.GetTransform().SetSizeDelta({600, 110});
                auto& bg = ui::AddImage(root, "Bg", "button_blue", {});
                ui::Stretch(bg.GetGameObject());
                auto& row = root.AddComponent<EntryRow>();
                // SetData writes through this pointer without a check, so it has to be set while
                // the row is being built.
                row.label = &ui::AddText(root, "Label", "", {{0.5f, 0.5f}, {0, 4}, {560, 80}}, 38);
            }};
}

// Gives false when the picture could not be saved; main then ends with exit code 1.
bool Save(engine::Engine& engine, engine::Renderer& renderer, const std::string& path) {
    return testkit::SaveFrame(engine, renderer, path, "ui_look");
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = ".";
    CLI::App cli{"Draws a popup over a scene and a long list mid-scroll into PNG files."};
    cli.add_option("--out", outDir, "Folder for pressed.png, released.png, popup.png and list.png");
    CLI11_PARSE(cli, argc, argv);

    auto renderer = platform::SdlRenderer::Offscreen(540, 960);
    if (!renderer) {
        std::fprintf(stderr, "ui_look: %s\n", renderer.ErrorText().c_str());
        return 1;
    }
    engine::Engine engine;
    engine.SetScreenSize(renderer.Value()->OutputSize());
    // 540 / 720 = 0.75 pixels for each layout unit, so the art is drawn at the size at which the
    // output shows it.
    GameArt art(*renderer.Value(), platform::AssetPaths::Default(), 540 / 720.0f, outDir + "/art-cache");
    platform::NullAudio audio;
    GameScenes::Register(engine, audio);
    engine.LoadScene(GameScenes::firstScene);
    // Long enough to get past the first scene, so the title with its guest button is there to be
    // pressed.
    engine.StepSeconds(1.5);

    // The guest button held down, then let go.
    if (auto* guest = engine.Find("UICanvas/GuestButton")) {
        const engine::Vec2 at = guest->GetTransform().WorldPosition();
        engine.PushPointer({engine::PointerPhase::Down, 0, at});
        // The press needs a few frames to show on the button before the picture is taken.
        engine.StepFrames(3);
        if (!Save(engine, *renderer.Value(), outDir + "/pressed.png")) return 1;
        engine.PushPointer({engine::PointerPhase::Up, 0, at});
        engine.StepFrames(3);
        if (!Save(engine, *renderer.Value(), outDir + "/released.png")) return 1;
    }

    auto* message = dynamic_cast<PopupCommonMessage*>(PopupManager::Instance().Open(PopupType::PopupCommonMessage));
    if (message) message->SetPopup("Not Enough Coins", "You need 1,200 more coins for this pack.");
    engine.StepSeconds(0.5);
    if (!Save(engine, *renderer.Value(), outDir + "/popup.png")) return 1;
    // Clears the popup away so that it does not cover the list in the last picture.
    PopupManager::Instance().CloseAllPopup();

    auto& canvas = ui::AddCanvas(engine.ActiveScene(), "ListCanvas", 5);
    auto& panel = ui::AddImage(canvas, "Panel", "popup_panel", {{0.5f, 0.5f}, {0, 0}, {660, 1000}});
    auto& view = panel.GetGameObject().AddChild("List");
    ui::Put(view, {{0.5f, 0.5f}, {0, 0}, {620, 940}});
    view.AddComponent<engine::RectMask2D>();
    auto& content = view.AddChild("Content");
    auto& list = view.AddComponent<EntryList>();
    list.content = &content;
    list.contentCornerPos = ScrollContentPos::Up_Center;
    // A row of 110 and a gap of 12 take 122 units, so the view's height of 940 shows between seven
    // and eight rows.
    list.spacing_Y = 12;
    list.padding_top = 10;
    std::vector<Entry> entries(10000);
    // Numbers start at 1, so the entry at index 4990 reads Player 4991 with 100000 - 34937 = 65063
    // points.
    for (int i = 0; i < 10000; ++i) entries[i].number = i + 1;
    list.SetScroll(entries, RowTemplate());
    engine.StepFrames(1);
    // The jump comes before the velocity, so the fling starts from the middle of the list, with
    // thousands of rows on either side.
    list.MoveScrollByIndex(4990, false, 0, MoveScrollIndexType::First);
    list.SetVelocity({0, 2500});
    // The picture is taken while the list still moves: at 2500 units a second, 0.35 seconds covers
    // at most 875 units, about seven rows, if nothing but that speed drives it.
    engine.StepSeconds(0.35);
    return Save(engine, *renderer.Value(), outDir + "/list.png") ? 0 : 1;
}
