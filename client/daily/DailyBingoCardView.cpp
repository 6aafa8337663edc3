/*
 * Draws the daily card from the player data's two grids and the reward slots from its bingo total.
 * Refresh repaints the cells with still marks and drops animated ones; MarkEffect lays an animated
 * mark from the effects service over one cell, which keeps it until RemoveMark hands it back. The
 * cell and text pointers must be set before either runs.
 */
#include "client/daily/DailyBingoCardView.h"

#include "client/core/scene/views/EffectsService.h"
#include "client/data/PlayerDataManager.h"
#include "client/ui/IngameSpriteManager.h"
#include "engine/GameObject.h"

namespace views = Tarsel::Code::Infrastructure::Views;

void DailyBingoNumberView::Set(int number, int markType) {
    numberText->text = std::to_string(number);
    markImage->GetGameObject().SetActive(false);
    // Type 1 is a plain mark and 2 a bingo; another value, such as 0, leaves the mark hidden.
    if (markType != 1 && markType != 2) {
        numberText->SetColor(_normalColor);
        return;
    }
    numberText->SetColor(_highlightedTextColor);
    markImage->GetGameObject().SetActive(true);
    auto* sprites = IngameSpriteManager::Registered();
    if (!sprites) return;
    const bool bingo = markType == 2;
    if (number == freeNumber) {
        numberText->text.clear();
        markImage->sprite = bingo ? sprites->freeBingoSpr : sprites->freeMarkSpr;
    } else {
        markImage->sprite = bingo ? sprites->bingoSpr : sprites->markSpr;
    }
}

void DailyBingoNumberView::MarkEffect(int markType, int number) {
    // Clearing first keeps at most one animated mark per cell, also when the new type shows none.
    RemoveMark();
    if (markType != 1 && markType != 2) return;
    auto* effects = views::EffectsService::Current();
    if (!effects) return;
    const bool bingo = markType == 2;
    auto* mark = effects->ShowIdleEffect(bingo ? IdleEffectType::BingoMark : IdleEffectType::SuccessMark,
                                         numberText->GetGameObject());
    if (!mark) return;
    effects->SetMarkImage(*mark, number == freeNumber, number, bingo);
    (bingo ? bingoMark : successMark) = mark;
}

void DailyBingoNumberView::RemoveMark() {
    auto* effects = views::EffectsService::Current();
    for (auto* kept : {&successMark, &bingoMark}) {
        if (auto* mark = kept->Get(); mark && effects) effects->GiveBack(*mark);
        // Reset even without a service, so a later call cannot give back the same mark.
        kept->Reset();
    }
}

void DailyBingoCardView::Refresh() {
    const auto& player = PlayerDataManager::Instance();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            auto* cell = numberViews[r][c];
            cell->RemoveMark();
            cell->Set(player.base_map[r][c], player.marked_map[r][c]);
        }
}

void DailyBingoCardView::MarkEffect(int type, int row, int column) {
    if (row < 0 || column < 0 || row > 4 || column > 4) return;
    numberViews[row][column]->MarkEffect(type, PlayerDataManager::Instance().base_map[row][column]);
}

void DailyBingoRewardBoard::Refresh() {
    const int done = PlayerDataManager::Instance().total_bingo_count;
    // A total of 3 lights slots 0 to 2; totals above 5 light all five.
    for (int k = 0; k < 5; ++k) {
        completeObjs[k]->SetActive(k < done);
        defaultObjs[k]->SetActive(k >= done);
    }
}
