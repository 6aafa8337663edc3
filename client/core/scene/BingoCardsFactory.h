#pragma once
#include "client/core/scene/Interfaces/IBingoCardsFactory.h"
#include "client/match/GameDataManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Tarsel::Code::Infrastructure::Core {

// Creates one to four cards from the card template and hands them to the layout manager.
class BingoCardsFactory final : public engine::Component, public Interfaces::IBingoCardsFactory {
public:
    engine::Template bingoCardTemplate;
    GameDataManager* match = nullptr;  // the scene's match state, wired when the scene is built

    bool CreateAndLayout(Layout::BingoCardsLayout layout) override;
};

}  // namespace Tarsel::Code::Infrastructure::Core
