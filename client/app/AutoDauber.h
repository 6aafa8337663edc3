#pragma once
#include <set>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Plays a match by itself, for looking and measuring: every half second of play it touches
// each called number on the cards that it has not touched yet, as a quick player would.
class AutoDauber final : public engine::Component {
public:
    static constexpr int framesBetweenLooks = 25;
    // Chance at each look of also touching one number that was not called, as players slip.
    float wrongChance = 0;
    int wrongTouches = 0;

protected:
    void Update() override;

private:
    void Daub(engine::GameObject& object);
    engine::GameObject* _wrong = nullptr;  // an uncalled number seen at this look

    std::set<const void*> _touched;
    int _frames = 0;
};
