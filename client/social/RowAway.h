#pragma once
#include <functional>

#include "client/ui/Popup.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

// Whether `popup` is on the popup stack now (hidden under another one counts as open).
bool IsPopupOpen(const Popup& popup);

// The row shrinks away (0.1 s wait, 0.2 s back-out), then `rebuild` runs, but only while
// `owner` is still open: a list closed meanwhile is rebuilt when it opens again.
engine::Tween AnimateRowAway(engine::GameObject& row, Popup& owner, std::function<void()> rebuild);
