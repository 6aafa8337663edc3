#pragma once
#include "client/match/GameDataManager.h"
#include "engine/Component.h"

// One of the room's three counters, redrawn every frame from the match state. The bingos left
// turn red once few remain, but never during the opening count-up.
class RoomCounterText final : public engine::Component {
public:
    enum class Kind { BingoLeft, Players, Cards };
    static constexpr float redAtOrBelow = 30;

    GameDataManager* match = nullptr;
    Kind kind = Kind::BingoLeft;

protected:
    void Update() override;
};
