#pragma once
// The pieces popups are made of, for every screen that builds one.
#include <string>

#include "client/ui/Popup.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace ui {

// A panel of `size` as the popup's root.
engine::GameObject& PopupPanel(engine::GameObject& root, engine::Vec2 size);
// A title at the panel's top.
engine::Text& PopupTitle(engine::GameObject& panel, std::string text);
// A button along the panel's bottom that closes the popup.
engine::GameObject& PopupCloseButton(engine::GameObject& panel, Popup& popup, std::string label);

}  // namespace ui
