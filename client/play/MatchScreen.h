#pragma once
#include "client/match/GameDataManager.h"
#include "engine/Scene.h"

// The match scene's content under its root: the touch canvas "UICanvas" with the cards, board
// and ball tube, the room counters, the power-up gauge, the anchor of the match-wide texts and
// the controller that runs the match on `match`, which must outlive the scene.
class MatchScreen {
public:
    static void Build(engine::Scene& scene, GameDataManager& match);
};
