#pragma once
#include "client/ui/Popup.h"
#include "client/ui/PopupList.h"
#include "engine/ui/Text.h"
#include "engine/GameObject.h"

// The popup templates of the game, registered once at start-up: one line per popup type.
class GamePopups {
public:
    static void Register(PopupList& list);

    // The pieces popups are made of: a panel of `size` as the popup's root, a title at its top
    // and a button along its bottom that closes the popup.
    static engine::GameObject& Panel(engine::GameObject& root, engine::Vec2 size);
    static engine::Text& Title(engine::GameObject& panel, std::string text);
    static engine::GameObject& CloseButton(engine::GameObject& panel, Popup& popup, std::string label);
};
