#pragma once
#include "client/ui/ButtonBase.h"

// Slides the card area by one row of cards so that the lower row of three or four cards can
// be seen larger, and back; the arrow turns to point the way the next touch goes.
class MoveScreenButton final : public ButtonBase {
public:
    static constexpr float screenMoveTime = 0.2f;
    static constexpr float arrowTurnTime = 0.1f;

    engine::Handle<engine::GameObject> cardLayoutRoot;
    float moveheight = 0;  // the card grid's row pitch: one row of cards
    bool screenToggle = true;

    void OnClick() override;
};
