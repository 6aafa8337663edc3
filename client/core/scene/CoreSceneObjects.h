#pragma once
#include "client/match/GameDataManager.h"
#include "engine/GameObject.h"

namespace Tarsel::Code::Infrastructure::Core {

// The match scene's core objects, laid out on the 720 x 1280 reference canvas, each carrying
// the tag the locator finds it by.
struct CoreSceneObjects {
    static constexpr float cardWidth = 600, cardHeight = 640;
    static constexpr float cellSize = 112, cellPitch = 116;
    static constexpr float frameOverhang = 8;
    // Two to four cards are shown smaller; three and four stand in two rows, this far apart.
    static constexpr float smallCardScale = 0.58f;
    static constexpr float cardSlotY = 330;  // in the container, above and below its middle
    static constexpr float cardRowPitch = 2 * cardSlotY * smallCardScale;

    static engine::Template BingoCardTemplate(GameDataManager& match);
    static engine::Template GeneratedNumberTemplate();
    static engine::Template BingoBallTemplate();
    // Builds them under `canvas` (which fills the screen) for the match state `match`, which
    // must outlive them; their components wake once all are built and wired.
    static engine::GameObject& Build(engine::GameObject& canvas, GameDataManager& match);
};

}  // namespace Tarsel::Code::Infrastructure::Core
