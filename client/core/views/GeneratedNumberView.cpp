/*
 * Shows a number on a child label and a colour through the button's tint states. Both setters
 * store their values even when label or button is absent.
 */
#include "client/core/views/GeneratedNumberView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Views {

void GeneratedNumberView::SetNumber(int number) {
    _number = number;
    _text = std::to_string(number);
    if (auto* label = GetComponentInChildren<engine::Text>(true)) {
        label->text = _text;
        label->SetColor(_labelColor);
    }
    // The button only lends its colour set; the board is not touched.
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
}

void GeneratedNumberView::SetColor(engine::Color color) {
    _color = color;
    _labelColor = LabelLit;
    // SetNumber leaves the button non-interactable, so the disabled tint has to match the normal
    // one for the colour to show.
    if (auto* button = GetComponent<engine::Button>())
        button->colors.normal = button->colors.highlighted = button->colors.disabled = color;
    if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetColor(_labelColor);
}

}  // namespace Tarsel::Code::Infrastructure::Views
