#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/base/Handle.h"

// Confetti falling slowly over its object's rectangle, each piece swaying and turning at its
// own pace; a piece that leaves at the bottom comes back in at the top somewhere else.
class ConfettiDrift final : public engine::Component {
public:
    static constexpr int pieces = 26;

protected:
    void Start() override;
    void Update() override;

private:
    struct Piece {
        engine::Handle<engine::GameObject> object;
        float x, y;        // from the rectangle's centre, reference units
        float fall, spin;  // units and degrees per second
        float swayWidth, swayRate, phase;
    };
    void Scatter(Piece& piece, bool anywhere);

    std::vector<Piece> _pieces;
    engine::Vec2 _area;
};
