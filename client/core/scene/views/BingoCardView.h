#pragma once
#include <array>
#include <memory>
#include <vector>

#include "client/core/rules/Interfaces/ICardPresenter.h"
#include "client/core/rules/Interfaces/IScheduler.h"
#include "client/core/rules/models/BingoCardModel.h"
#include "client/core/scene/views/CardNumberView.h"
#include "client/match/GameDataManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Views {

// A card of the match scene: takes its numbers from the start answer's card record at its
// index, runs the card's rules and shows what they do.
class BingoCardView final : public engine::Component,
                            public Interfaces::ICardPresenter,
                            public Core::Interfaces::IScheduler {
public:
    // Scene wiring: the cells [row * 5 + column] and the anchor of the bingo bursts.
    std::array<engine::Handle<CardNumberView>, 25> cells;
    engine::Handle<engine::GameObject> bingoEffectRoot;
    GameDataManager* match = nullptr;  // the scene's match state

    // None when the card could not be built (no card record for its index).
    Models::BingoCardModel* Model() const { return _model.get(); }
    void OnCellClicked(int row, int column);

    void ShowSuccessMark(int row, int column, int number) override;
    void ShowBingoMark(int row, int column, int number) override;
    void ShowFailText(int row, int column, const std::string& text) override;
    void ShowBingoEffect(IdleEffectType kind, bool clearShown) override;
    void ShowMarkedItemEffect(int row, int column, IdleEffectType kind) override;
    void ShowFlyingEffect(int row, int column, FlyingEffectType kind) override;
    void ShowItem(int row, int column, IdleEffectType kind) override;
    void RemoveItem(int row, int column) override;
    void ShowEndMark(int row, int column) override;
    void SetInputEnabled(bool enabled) override;
    void Schedule(float delaySeconds, std::function<void()> action) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    CardNumberView* CellAt(int row, int column) const { return cells[row * 5 + column].Get(); }
    static void GiveBack(engine::Handle<engine::GameObject>& effect);

    std::unique_ptr<Models::BingoCardModel> _model;
    std::vector<engine::Handle<engine::GameObject>> _bingoEffects;
    // Asked for while waking (the free centre), before scheduled calls are taken.
    std::vector<std::pair<float, std::function<void()>>> _notYetScheduled;
};

}  // namespace Tarsel::Code::Infrastructure::Views
