#pragma once
#include "client/play/ItemGaugeView.h"
#include "client/ui/SceneSingleton.h"
#include "engine/base/Handle.h"

class MoveScreenButton;

// The match display's parts that the controller and the gauge reach: the gauge, the anchor
// of the match-wide texts and the ready-go effect, and the screen-move button.
class IngameUIManager final : public SceneSingleton<IngameUIManager> {
public:
    engine::Handle<ItemGaugeView> itemGaugeView;
    engine::Handle<engine::GameObject> textEffectRoot;
    engine::Handle<engine::GameObject> moveScreenButton;
};
