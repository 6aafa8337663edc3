/*
 * Settles a finished match with the server, then plays the result as a chain of timed routines.
 * SetPopup tallies the cards, spends the match's start info and sends the request; NetworkProcess
 * writes the answer into the match and the player's data and starts processShowResult, which runs
 * the new pieces, the per-card counts, the total score and the rank move in turn. _stage guards
 * the path: Idle or Done lets a settlement begin, Settling waits for the answer, Failed ends it,
 * and Showing belongs to the routines. Touches on the popup canvas stay off from SetPopup until
 * the show ends or the settlement fails.
 */
#include "client/result/PopupGameQuit.h"

#include "client/analytics/AppEventManager.h"
#include "protocol/WireNumbers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/match/GameUtils.h"
#include "client/net/NetRequestsMatch.h"
#include "client/result/EntryPopups.h"
#include "client/result/RankMove.h"
#include "client/result/RewardPopups.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Tweens.h"

using Tarsel::Code::Infrastructure::Layout::BingoCardsLayout;

namespace {

constexpr float expSpeed = 50;  // per second, the per-card count-up

SoundManager* Sound() { return SoundManager::Registered(); }

}  // namespace

// An empty item.sprite makes the cell's image fully transparent; otherwise it shows the miss or
// check art, or no sprite while no IngameSpriteManager is registered. A number of 76 becomes empty
// text. The exp part stays hidden until ShowExp.
void ResultBingoImage::Show(const BingoUIData& data) {
    root->SetActive(true);
    textBingoRootObj->SetActive(false);
    for (std::size_t j = 0; j < 25; ++j) {
        const auto& item = data.items[j];
        auto* art = IngameSpriteManager::Registered();
        if (!item.sprite.empty()) {
            imageObjs[j]->sprite = art ? (item.missed ? art->resultMiss : art->resultCheck) : engine::Sprite{};
            imageObjs[j]->SetColor({255, 255, 255, 255});
        } else {
            imageObjs[j]->SetColor({0, 0, 0, 0});
        }
        numberTexts[j]->text = item.number == 76 ? "" : std::to_string(item.number);
    }
}

void ResultBingoImage::ShowExp(int exp, int bingoCount) {
    textBingoRootObj->SetActive(true);
    ShowExpTextOnly(exp);
    auto* art = IngameSpriteManager::Registered();
    const bool badge = bingoCount > 0 && art && !art->resultBinoSprs.empty();
    bingoImageObj->GetGameObject().SetActive(badge);
    if (badge) {
        // One bingo takes sprite 0, four or more take sprite 3, and a shorter list caps the index
        // at its last sprite: with two sprites, three bingos take index 1.
        bingoImageObj->sprite =
            art->resultBinoSprs[std::min<std::size_t>(std::min(3, bingoCount - 1), art->resultBinoSprs.size() - 1)];
        bingoImageObj->SetNativeSize();
    }
}

void PopupGameQuit::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    rankScroll->scrollEnabled = false;
    animationScrollItem->GetGameObject().SetActive(false);
}

void PopupGameQuit::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    rankScroll->scrollEnabled = true;
    // While the answer is still out or has failed, the plain total is shown; once the stage is
    // Showing, CountStage owns this text and a write here would cut into the count.
    if (_stage == Stage::Settling || _stage == Stage::Failed) scoreText->text = std::to_string(_tally.resultTotalExp);
    totalScoreObj->SetActive(false);
    perfectDaublingObj->SetActive(false);
    doubleExpObj->SetActive(false);
    lightEffect->SetActive(false);
    if (auto* sound = Sound()) sound->PlaySFX(Sfx_Name::bt_result_popup);
    endDateTime = NextMidnightUtc(std::chrono::system_clock::now());
}

void PopupGameQuit::Update() {
    auto text = RemainText(endDateTime, std::chrono::system_clock::now());
    if (!text.empty()) remainTimeText->text = std::move(text);
}

// The ConnectionLost handler captures a bare this, so it must be gone before the popup is. A
// logic_error from the lookup is swallowed, so it can't leave the teardown.
void PopupGameQuit::OnDestroy() {
    try {
        NetworkManager::Instance().ConnectionLost.UnsubscribeAll(this);
    } catch (const std::logic_error&) {
    }
}

// Looks in the active scene first, then in the persistent one, and keeps the raycaster in a
// handle; while the handle is empty, the next call searches again. With no canvas found the call
// does nothing.
void PopupGameQuit::SetPopupLayerInput(bool enabled) {
    if (!_popupInput) {
        if (auto* canvas = GetEngine().ActiveScene().Find("PopupCanvas"))
            _popupInput = canvas->GetComponent<engine::GraphicRaycaster>();
        if (!_popupInput)
            if (auto* canvas = GetEngine().PersistentScene().Find("PopupCanvas"))
                _popupInput = canvas->GetComponent<engine::GraphicRaycaster>();
    }
    if (auto* input = _popupInput.Get()) input->SetEnabled(enabled);
}

void PopupGameQuit::SetScoreLayer(bool front) {
    if (scoreCanvas) scoreCanvas->SetSortingOrder(front ? frontOrder : backOrder);
}

// Failed refuses a new settlement just as Settling and Showing do, and the match must still hold
// its gameStartInfo. Neither refusal changes any state, so a show already running keeps its _datas
// and _tally.
void PopupGameQuit::SetPopup(const std::vector<BingoUIData>& datas) {
    // One settlement per match: a second call, or a popup reused after the match was settled,
    // finds the match's key taken.
    if (_stage != Stage::Idle && _stage != Stage::Done) {
        spdlog::warn("result: the match is already being settled");
        return;
    }
    if (!flow.match || !flow.match->gameStartInfo) {
        spdlog::warn("result: no open match to settle");
        return;
    }
    auto& match = *flow.match;
    auto& player = PlayerDataManager::Instance();
    SetPopupLayerInput(false);
    _datas = datas;
    SetScoreLayer(true);
    scorePanelRootObj->SetActive(false);
    for (auto& card : bingoCountImages) card.root->SetActive(false);
    spdlog::debug("INIT!!!!");
    for (std::size_t i = 0; i < _datas.size() && i < bingoCountImages.size(); ++i) bingoCountImages[i].Show(_datas[i]);
    RefreshPuzzleInfo();
    ShowTierRewards(rewardIconList, *rankPercentText);
    // Read before the request goes out, while the player's record still has the pieces from before
    // the match; NetworkProcess replaces user_puzzle_info later. A puzzle without a record counts
    // as no pieces held.
    const auto* unlocked = player.GetUnlockedPuzzleParts(match.currentPuzzleNo);
    _tally = ResultTally::Count(_datas, match, unlocked ? *unlocked : std::vector<int>{}, engine::Random::Shared());
    addCoinText->text = std::to_string(_tally.resultAddCoin);
    addItemText->text = std::to_string(_tally.resultAddItem);
    scoreText->text = std::to_string(_tally.resultTotalExp);
    // Kept for the tier-up event, since NetworkProcess overwrites the player's tier.
    _tierBeforeNetwork = player.GetTier();
    if (auto* events = AppEventManager::Installed())
        for (const auto& [kind, used] : match.usedItemsInGame)
            events->SendAppEventIngameItemUsed(used.item_idx, used.count);
    // Built before the reset below, after which the match has no start info left.
    const ReqPacketGameEnd request = _tally.Request(match);
    match.gameStartInfo.reset();  // the key is spent: nothing can send it again
    // Set before the request is sent, as NetworkProcess drops an answer that finds another stage.
    _stage = Stage::Settling;
    // A transport failure never reaches the callback; it must still give the popups their
    // touches back, or the disconnection notice could not be closed.
    NetworkManager::Instance().ConnectionLost.Subscribe(this, "settle",
                                                        [this](NetworkManager&, const ConnectionLostArgs&) {
                                                            // A connection lost after the answer was handled
                                                            // must not disturb the running show.
                                                            if (_stage != Stage::Settling) return;
                                                            _stage = Stage::Failed;
                                                            if (auto* ui = UIManager::Registered()) ui->HideLoading();
                                                            SetPopupLayerInput(true);
                                                        });
    // The answer may come after the popup is gone; the life token keeps the call from reaching a
    // dead object.
    NetRequestGameEnd::Request(request, [this, life = LifeToken()](const ResPacketGameEnd& res) {
        if (!life.expired()) NetworkProcess(res);
    });
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
}

// Filled slots close up: cards in slots 0 and 2 become entries 0 and 1, and the result cards and
// exp lists go by those positions.
void PopupGameQuit::SetPopup(const std::vector<std::optional<BingoUIData>>& cards) {
    std::vector<BingoUIData> datas;
    for (const auto& card : cards)
        if (card) datas.push_back(*card);
    SetPopup(datas);
}

void PopupGameQuit::NetworkProcess(const ResPacketGameEnd& res) {
    if (_stage != Stage::Settling) return;
    if (auto* ui = UIManager::Registered()) ui->HideLoading();
    spdlog::debug("game end Res / code {}", res.code);
    if (res.code != 0) {
        spdlog::info("RETURN in game end / error_code = {}", res.code);
        _stage = Stage::Failed;
        SetPopupLayerInput(true);
        NetRequestGameEnd::Refused(res);  // opens the disconnection notice
        return;
    }
    auto& player = PlayerDataManager::Instance();
    // ShowRank and CheckAndGetRankReward dereference gameEndInfo unchecked, so it must be stored
    // before the routine starts.
    flow.match->gameEndInfo = res.data;
    player.SetTier(res.data.user_rank_tier.tier);
    player.SetRewardTier(res.data.user_rank_tier.reward_tier);
    player.gameInfo.user_puzzle_info = res.data.user_puzzle_info;
    player.gameInfo.daily_mission_info = res.data.daily_mission_info;
    player.SetDataByPacketUserDataInfo(res.data.user);
    if (auto* events = AppEventManager::Installed()) {
        events->SendAppEventScoreEarned(_tally.score, ScoreEarnedBy::Bingo_Result);
        events->SendAppEventGameCleared(_tally.usedItemCount, _tally.score);
        if (res.data.user_level_up_info.is_rewarded == 1) events->SendAppEventLevelUp(LevelUpWhere::GameClear);
    }
    _stage = Stage::Showing;
    StartRoutine(processShowResult());
}

// SetPopup calls this with the pieces held before the match, processShowResult again once the new
// ones are announced. Without a spec row, or when the lookup throws, it falls back to a plain
// title and 16 pieces. Piece numbers start at 0, like the index into puzzlePieces.
void PopupGameQuit::RefreshPuzzleInfo() {
    const int puzzle = flow.match ? flow.match->currentPuzzleNo : 1;
    const SpecPuzzle* spec = nullptr;
    try {
        spec = SpecDataManager::Instance().GetPuzzle(puzzle);
    } catch (const std::logic_error&) {
    }
    const auto* unlocked = PlayerDataManager::Instance().GetUnlockedPuzzleParts(puzzle);
    const int held = unlocked ? static_cast<int>(unlocked->size()) : 0;
    puzzleTitleText->text = spec ? spec->puzzle_title : "Puzzle " + std::to_string(puzzle);
    puzzleCountText->text = std::to_string(held) + "/" + std::to_string(spec ? spec->max_puzzle : 16);
    for (std::size_t i = 0; i < puzzlePieces.size(); ++i) {
        const bool lit =
            unlocked && std::find(unlocked->begin(), unlocked->end(), static_cast<int>(i)) != unlocked->end();
        puzzlePieces[i]->SetColor(lit ? engine::Color{255, 214, 90, 255} : engine::Color{70, 70, 110, 255});
    }
}

std::pair<int, int> PopupGameQuit::PuzzleCountBefore(std::size_t newPieces) const {
    // The player's record already holds the match's pieces.
    const int puzzle = flow.match ? flow.match->currentPuzzleNo : 1;
    const auto* unlocked = PlayerDataManager::Instance().GetUnlockedPuzzleParts(puzzle);
    const int held = unlocked ? static_cast<int>(unlocked->size()) : 0;
    int maxPieces = 16;
    try {
        if (const auto* row = SpecDataManager::Instance().GetPuzzle(puzzle)) maxPieces = row->max_puzzle;
    } catch (const std::logic_error&) {
    }
    // With 9 pieces held now and 3 of them new, the count before is 6, and the events in
    // processShowResult report 7, 8 and 9.
    return {held - static_cast<int>(newPieces), maxPieces};
}

void PopupGameQuit::ShowScore(double value) { scoreText->text = GameUtils::GetThousandCommaText(std::round(value)); }

// Each WaitRoutine holds this routine until the started one has ended, so the counts and the rank
// move don't overlap.
engine::Routine PopupGameQuit::processShowResult() {
    ShowRank();
    // The reference stays good across the waits because SetPopup won't replace _tally during
    // Showing.
    const auto& pieces = _tally.resultNewUnlockPuzzleIndexs;
    if (_tally.resultTotalPuzzleCount > 0 && pieces && !pieces->empty()) {
        co_await engine::WaitSeconds{1};
        const auto [heldBefore, maxPieces] = PuzzleCountBefore(pieces->size());
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            co_await engine::WaitSeconds{0.2f};
            if (auto* events = AppEventManager::Installed())
                events->SendAppEventPuzzlePieceUnlocked((*pieces)[i], heldBefore + static_cast<int>(i) + 1, maxPieces);
            if (auto* sound = Sound()) sound->PlaySFX(Sfx_Name::bt_result_puzzle_get);
        }
        co_await engine::WaitSeconds{1};
        RefreshPuzzleInfo();
    }
    co_await engine::WaitSeconds{1};
    co_await engine::WaitRoutine{StartRoutine(processShowExps())};
    co_await engine::WaitSeconds{1};
    if (auto* sound = Sound()) sound->PlaySFX(Sfx_Name::bt_result_count_start);
    scorePanelRootObj->SetActive(true);
    co_await engine::WaitRoutine{StartRoutine(processShowTotalExp())};
    co_await engine::WaitSeconds{1};
    co_await engine::WaitRoutine{StartRoutine(MoveRankScroll())};
    co_await engine::WaitSeconds{1};
    // Touches must be back before the follow-up popups open. Done then lets this popup settle a
    // next match.
    SetPopupLayerInput(true);
    if (auto* sound = Sound()) sound->StopLoopSFX();
    _stage = Stage::Done;
    CheckAndGetRankReward();
}

// Puts the cards on their starting exp, then counts them up one after another; a card whose two
// values are equal takes no frame. The exp lists are read by the index in _datas, so both must
// keep the same order.
engine::Routine PopupGameQuit::processShowExps() {
    for (auto& card : bingoCountImages) card.root->SetActive(false);
    for (std::size_t i = 0; i < _datas.size() && i < bingoCountImages.size(); ++i) {
        bingoCountImages[i].Show(_datas[i]);
        const auto& r = _datas[i].result;
        bingoCountImages[i].ShowExp(_tally.resultExpsBefore[i], std::min(5, r.bingoCount + r.instantWinCount));
    }
    if (auto* sound = Sound()) sound->PlayLoopSfx(Sfx_Name::bt_result_count_loop);
    for (std::size_t i = 0; i < _datas.size() && i < bingoCountImages.size(); ++i) {
        float value = static_cast<float>(_tally.resultExpsBefore[i]);
        while (value < static_cast<float>(_tally.resultExpsAfter[i])) {
            value += expSpeed * engine::Time::DeltaTime();
            bingoCountImages[i].ShowExpTextOnly(static_cast<int>(value));
            co_await engine::NextFrame{};
        }
    }
    if (auto* sound = Sound()) sound->StopLoopSFX();
}

// Runs at factor times expSpeed a second. From 100 to 110 with factor 1 and frames of 0.12 s it
// shows 106; the next step, 112, passes the end, so the loop breaks and the last line writes 110
// exactly. With equal ends the text is set at once.
engine::Routine PopupGameQuit::CountStage(double from, double to) {
    const float factor = GameUtils::GetResultEffectSpeedFactor(static_cast<float>(to - from));
    double value = from;
    while (value < to) {
        value += factor * expSpeed * engine::Time::DeltaTime();
        if (value >= to) break;
        ShowScore(value);
        co_await engine::NextFrame{};
    }
    scoreText->text = GameUtils::GetThousandCommaText(to);
}

// Three counts drive one number, each starting where the last one ended: 0 to resultTotalExp, on
// to resultTotalExpDoubleXp, on to resultTotalExpPerfect. A changed start value in one of them
// would make the number jump.
engine::Routine PopupGameQuit::processShowTotalExp() {
    auto* sound = Sound();
    // Scale zero hides the text for the first second; the tween below isn't waited for, so the
    // text grows while the count already runs.
    scoreText->GetGameObject().GetTransform().SetLocalScale({0, 0});
    co_await engine::WaitSeconds{1};
    lightEffect->SetActive(true);
    engine::Tweens::Scale(scoreText->GetGameObject(), 1.0f, 1.0f);
    if (sound) sound->PlayLoopSfx(Sfx_Name::bt_result_count_loop);
    totalScoreObj->SetActive(true);
    co_await engine::WaitRoutine{StartRoutine(CountStage(0, _tally.resultTotalExp))};
    if (sound) sound->StopLoopSFX();
    co_await engine::WaitSeconds{1};
    if (sound) sound->PlayLoopSfx(Sfx_Name::bt_result_count_loop);
    const bool doubled = flow.match && flow.match->isDoubleXp;
    if (doubled && sound) sound->PlaySFX(Sfx_Name::bt_result_count_point_1);
    doubleExpObj->SetActive(doubled);
    co_await engine::WaitRoutine{StartRoutine(CountStage(_tally.resultTotalExp, _tally.resultTotalExpDoubleXp))};
    if (sound) sound->StopLoopSFX();
    co_await engine::WaitSeconds{1};
    if (sound) sound->PlayLoopSfx(Sfx_Name::bt_result_count_loop);
    if (_tally.isPerfectDaubs) {
        if (sound) sound->PlaySFX(Sfx_Name::bt_result_count_point_2);
        // The perfect label takes the place of the double label, so the two aren't shown together.
        doubleExpObj->SetActive(false);
    }
    perfectDaublingObj->SetActive(_tally.isPerfectDaubs);
    co_await engine::WaitRoutine{StartRoutine(CountStage(_tally.resultTotalExpDoubleXp, _tally.resultTotalExpPerfect))};
    if (sound) sound->StopLoopSFX();
    co_await engine::WaitSeconds{1};
    if (sound) {
        sound->StopLoopSFX();
        sound->PlaySFX(Sfx_Name::bt_result_count_end);
    }
}

// The player's rank_info serves as the old board, so Show must run before it is overwritten.
// RankMove keeps its own joined list and both ranks, so the move played later doesn't need the old
// board.
void PopupGameQuit::ShowRank() {
    auto& player = PlayerDataManager::Instance();
    const auto& after = flow.match->gameEndInfo->postRankInfo;
    _rankMove.Show(*rankScroll, *animationScrollItem, player.gameInfo.rank_info, after, player.userData.nickname);
    // Even without a list to move through, the new board is the one the lobby shows next.
    player.gameInfo.rank_info = after;
}

engine::Routine PopupGameQuit::MoveRankScroll() {
    co_await engine::WaitRoutine{StartRoutine(_rankMove.Play(*rankScroll, *animationScrollItem))};
    // Play leaves the row at 1.1; this brings it back to normal size.
    co_await engine::WaitTween{engine::Tweens::Scale(animationScrollItem->GetGameObject(), 1.0f, 0.3f)};
}

// A follow-up is counted when Open yields a popup of the expected type. With a level-up and a
// tier-up, _followUps reaches 2 and the score returns to the front after the second closes; with
// neither it returns at the end here.
void PopupGameQuit::CheckAndGetRankReward() {
    auto* popups = PopupManager::Registered();
    const auto& end = *flow.match->gameEndInfo;
    const bool levelUp = end.user_level_up_info.is_rewarded == 1;
    const bool tierUp = end.user_rank_tier.is_rewarded == 1;
    if (!popups) return;
    if (levelUp || tierUp) SetScoreLayer(false);
    if (RatingDue(end.user_level_up_info.level)) popups->Open(PopupType::PopupRating, [this] { SetScoreLayer(true); });
    auto counted = [this, life = LifeToken()] {
        if (!life.expired()) FollowUpClosed();
    };
    auto* events = AppEventManager::Installed();
    auto reportRewards = [events](const auto& rewards, ItemEarnedBy by) {
        if (events) events->SendAppEventRewards(rewards, by);
    };
    if (levelUp) {
        reportRewards(end.user_level_up_info.reward_list, ItemEarnedBy::LevelUp_Reward);
        if (auto* popup = dynamic_cast<PopupLevelUp*>(popups->Open(PopupType::PopupLevelUp, counted))) {
            ++_followUps;
            popup->SetPopup(end.user_level_up_info.level, end.user_level_up_info.reward_list);
        }
    }
    if (tierUp) {
        reportRewards(end.user_rank_tier.reward_list, ItemEarnedBy::Ranking_Tier_Reward);
        if (events) events->SendAppEventRankTierUp(end.user_rank_tier.tier, _tierBeforeNetwork);
        if (auto* popup = dynamic_cast<PopupGameResultAlert*>(popups->Open(PopupType::PopupGameResultAlert, counted))) {
            ++_followUps;
            popup->SetPopup(end.user_rank_tier.tier, end.user_rank_tier.reward_list);
        }
    }
    if (_followUps == 0) SetScoreLayer(true);
}

// The check against zero keeps the count from going negative when a close arrives with none
// counted.
void PopupGameQuit::FollowUpClosed() {
    if (_followUps > 0 && --_followUps == 0) SetScoreLayer(true);
}

void PopupGameQuit::OnClickRestart() {
    if (flow.match) flow.match->bingoCardsLayout = BingoCardsLayout::FourCards;
    spdlog::debug("- OnClickRestart ");
    SetScoreLayer(false);
    // Open returns the popup first and flow is copied in afterwards, so PopupPowerUp can't rely on
    // it while it is being opened.
    if (auto* popups = PopupManager::Registered())
        if (auto* powerUp =
                dynamic_cast<PopupPowerUp*>(popups->Open(PopupType::PopupPowerUp, [this, life = LifeToken()] {
                    if (!life.expired()) SetScoreLayer(true);
                })))
            powerUp->flow = flow;
}

// Closes the popup before leaving; an unset flow.leave is skipped.
void PopupGameQuit::OnClickQuit() {
    OnPopupClose();
    spdlog::debug("- OnClickQuit ");
    if (flow.leave) flow.leave();
}

void PopupGameQuit::OnClickPuzzle() {
    SetScoreLayer(false);
    if (auto* popups = PopupManager::Registered())
        popups->Open(PopupType::PopupPuzzle, [this, life = LifeToken()] {
            if (!life.expired()) SetScoreLayer(true);
        });
}
