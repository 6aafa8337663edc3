#include "client/core/scene/views/GeneratedNumberView.h"

#include "client/core/scene/views/SpriteSource.h"
#include "client/match/GameDefines.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Views {

namespace {

const char* SpriteFor(engine::Color color) {
    if (color == GeneratedNumberView::Called) return "board_cell_lit";
    if (color == GeneratedNumberView::Green) return "board_cell_green";
    if (color == GeneratedNumberView::Red) return "board_cell_red";
    return "board_cell_off";
}

}  // namespace

void GeneratedNumberView::SetNumber(int number) {
    _number = number;
    _text = std::to_string(number);
    // The free centre has no ball: its cell only lights up, with no number on it.
    if (auto* label = GetComponentInChildren<engine::Text>(true))
        label->text = number == GameDefines::centerNumber ? "" : _text;
    // The button only lends its colour set; the board is not touched.
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
    Show();
}

void GeneratedNumberView::SetColor(engine::Color color) {
    _color = color;
    _labelColor = LabelLit;
    Show();
}

void GeneratedNumberView::Show() {
    engine::Sprite sprite = SpriteSource::Get(SpriteFor(_color));
    auto* image = GetComponent<engine::Image>();
    if (image && sprite.IsValid()) image->sprite = sprite;
    // The picture carries the state's colour; without one the plain colour does.
    engine::Color tint = image && sprite.IsValid() ? engine::Color{255, 255, 255, 255} : _color;
    if (auto* button = GetComponent<engine::Button>())
        button->colors.normal = button->colors.highlighted = button->colors.disabled = tint;
    else if (image)
        image->SetColor(tint);
    if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetColor(_labelColor);
}

}  // namespace Tarsel::Code::Infrastructure::Views
