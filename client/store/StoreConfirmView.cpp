/*
 * Builds a modal purchase sheet on its own canvas and reports the choice through a callback.
 * Present creates the canvas in the persistent scene, stores the callback in the view component
 * and wires both buttons to Answer, which takes the sheet down and then calls back. Current finds
 * a live sheet by the canvas name, so nothing here keeps a pointer to it.
 */
#include "client/store/StoreConfirmView.h"

#include "client/ui/UiBuild.h"
#include "engine/Engine.h"
#include "engine/ui/GraphicRaycaster.h"

namespace {

constexpr const char* canvasName = "StoreConfirmCanvas";
const engine::Color ink{60, 60, 90, 255};

}  // namespace

// Asks with TryCurrent, so a call made while there is no engine yields null like a missing sheet.
StoreConfirmView* StoreConfirmView::Current() {
    auto* engine = engine::Engine::TryCurrent();
    auto* canvas = engine ? engine->Find(canvasName) : nullptr;
    return canvas ? canvas->GetComponent<StoreConfirmView>() : nullptr;
}

void StoreConfirmView::Present(const platform::StoreProduct& product, std::function<void(bool buy)> answer) {
    auto& engine = engine::Engine::Current();
    auto& canvas = ui::AddCanvas(engine.PersistentScene(), canvasName, sortingOrder);
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& view = canvas.AddComponent<StoreConfirmView>();
    view._answer = std::move(answer);

    // The dimmed screen takes the touches, so nothing below reacts while the sheet is up.
    auto& back = ui::AddImage(canvas, "Back", "popup_panel", {});
    ui::Stretch(back.GetGameObject());
    back.SetColor({0, 0, 0, 170});
    auto& panel = ui::AddImage(canvas, "Panel", "popup_panel", {{0.5f, 0.5f}, {0, 0}, {620, 560}}).GetGameObject();
    ui::AddText(panel, "Title", "Confirm Purchase", {{0.5f, 1}, {0, -60}, {540, 70}}, 42, {59, 98, 217, 255});
    ui::AddImage(panel, "Icon", "coin", {{0.5f, 1}, {0, -160}, {100, 100}});
    auto& name = ui::AddText(panel, "Product", product.title, {{0.5f, 0.5f}, {0, 20}, {540, 60}}, 36, ink);
    // A long product title shrinks to fit its box, from size 36 down to 20.
    name.bestFit = true;
    name.maxSize = 36;
    name.minSize = 20;
    ui::AddText(panel, "Price", "$" + product.price, {{0.5f, 0.5f}, {0, -40}, {540, 60}}, 44, {40, 150, 70, 255});
    auto& note =
        ui::AddText(panel, "Note", "Test store: no money is charged.", {{0.5f, 0.5f}, {0, -95}, {540, 40}}, 24, ink);
    note.font = "Text";
    Component* owner = &view;
    ui::AddButton(panel, "BtnCancel", "button_red", {{0.5f, 0}, {-145, 80}, {250, 96}}, "Cancel", 36)
        .onClick.Subscribe(owner, "cancel",
                           [&view](engine::Object&, const engine::ButtonClick&) { view.Answer(false); });
    ui::AddButton(panel, "BtnBuy", "button_green", {{0.5f, 0}, {145, 80}, {250, 96}}, "Buy", 36)
        .onClick.Subscribe(owner, "buy", [&view](engine::Object&, const engine::ButtonClick&) { view.Answer(true); });
}

// The first answer wins: _answered turns a second tap or call away. The callback moves to a local
// before the object is destroyed, so running it needs nothing from this component; an empty
// callback is skipped.
void StoreConfirmView::Answer(bool buy) {
    if (_answered) return;
    _answered = true;
    auto answer = std::move(_answer);
    engine::Destroy(GetGameObject());
    if (answer) answer(buy);
}
