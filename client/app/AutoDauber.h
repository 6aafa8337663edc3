#pragma once
#include <set>

#include "engine/Component.h"

namespace engine { class GameObject; }

// Plays a match by itself, for looking and measuring: every half second of play it touches
// each called number on the cards that it has not touched yet, as a quick player would.
class AutoDauber final : public engine::Component {
public:
    static constexpr int framesBetweenLooks = 25;

protected:
    void Update() override;

private:
    void Daub(engine::GameObject& object);

    std::set<const void*> _touched;
    int _frames = 0;
};
