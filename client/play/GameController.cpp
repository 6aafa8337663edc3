/*
 * Runs one match from the start request to the result popup. The start answer fills the shared
 * match data, the cards are dealt, and routines count up the room figures, place the first items
 * and start the balls. Each generated ball may lower the room's remaining bingos or begin the
 * final countdown. The match ends when that figure reaches zero, either in the countdown or
 * earlier through Update, and both ways meet in EndGame, which acts once.
 */
#include "client/play/GameController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/analytics/AppEventManager.h"
#include "client/core/rules/SoundPlayer.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDefines.h"
#include "client/play/IGameResultPopup.h"
#include "client/play/IngameUIManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/base/Random.h"
#include "engine/ui/GraphicRaycaster.h"
#include "protocol/WireNumbers.h"

namespace Tarsel::Code::Scripts {

namespace {

using Infrastructure::Core::CoreSceneObjectsLocator;

CoreSceneObjectsLocator& Locator() { return CoreSceneObjectsLocator::Default(); }

engine::Random& Draw() { return engine::Random::Shared(); }

// A value drawn uniformly from centre ± spread.
float Around(float centre, float spread) { return Draw().Range(centre - spread, centre + spread); }

// The nearest integer, a half going to the even neighbour.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

void PlaySfx(const char* name) { Infrastructure::Core::SoundPlayer::Current().PlaySfx(name); }

// May be null, so callers test it before showing an effect.
Infrastructure::Views::Interfaces::IEffectsService* Effects() {
    return Infrastructure::Views::EffectsService::Current();
}

// Where the match-wide texts show: the display's anchor, when the scene has one.
engine::GameObject* TextRoot() {
    auto* ui = IngameUIManager::Registered();
    return ui ? ui->textEffectRoot.Get() : nullptr;
}

// Null when there is no record for the current puzzle number; ItemUseLogic then uses 0 for the
// bonus count and the chance.
const SpecPuzzle* CurrentPuzzle(const GameDataManager& match) {
    return SpecDataManager::Instance().GetPuzzle(match.currentPuzzleNo);
}

}  // namespace

// Subscribes before Start asks for the match, so neither balls nor item uses are missed. A scene
// without a ball source or gauge simply gets no such events.
void GameController::Awake() {
    if (auto* source = Locator().BingoBallsSource())
        source->BingoBallGenerated().Subscribe(this, &GameController::OnBingoBallGenerated);
    if (auto* gauge = itemGaugeView.Get()) gauge->ItemUseStated.Subscribe(this, &GameController::OnItemUseStated);
}

void GameController::Start() {
    if (auto* sound = SoundManager::Registered()) {
        sound->StopBgm();
        sound->PlayBgm(Bgm_Name::bt_ingame_bgm);
    }
    match->isAfterGamePlay = true;
    // The request goes out after startRequestDelay, not in the frame the scene starts.
    Invoke([this] { StartAsBingoLayout(); }, startRequestDelay, "StartAsBingoLayout");
}

void GameController::OnDestroy() {
    // The collection belongs to the shared locator, not to this controller, so it has to be
    // emptied explicitly.
    Locator().CardsCollection().ClearCollection();
    // Left while the start answer was on its way: the answer is dropped, so is its indicator.
    if (_awaitingStart)
        if (auto* ui = UIManager::Registered()) ui->HideLoading();
}

void GameController::StartAsBingoLayout() {
    engine::Handle<GameController> self(*this);
    NetRequestGameStart::Request(static_cast<int>(match->bingoCardsLayout),
                                 [self](const NetRequestGameStart::Answer& answer) {
                                     // The scene may have been left while the answer was on its way.
                                     if (auto* controller = self.Get()) controller->NetworkProcess(answer);
                                 });
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    // Tells OnDestroy that the loading indicator is still up and has to be hidden there.
    _awaitingStart = true;
}

void GameController::NetworkProcess(const NetRequestGameStart::Answer& answer) {
    // Done before the refusal test, so a refused answer also takes the indicator down.
    _awaitingStart = false;
    if (auto* ui = UIManager::Registered()) ui->HideLoading();
    if (NetRequestGameStart::Refused(answer)) return;
    // A copy, because the answer is const and reduce_start is corrected before it is applied.
    PacketGameStartInfo info = answer.data;
    // Fewer than none left can only mean none: the countdown then starts with the last ball.
    info.reduce_start = std::max(0, info.reduce_start);
    // Comes before the gauge and StartProcess, because the room figures are later read from the
    // match data this fills.
    match->ApplyStartAnswer(info);
    if (auto* gauge = itemGaugeView.Get()) {
        gauge->PrepareItem();
        gauge->RefreshItem();
    }
    StartProcess();
}

void GameController::StartProcess() {
    auto* factory = Locator().CardsFactory();
    if (!factory || !factory->CreateAndLayout(match->bingoCardsLayout)) {
        // Cards the records cannot make are a broken answer: no match, as for a refused one.
        NetworkManager::Instance().ReportConnectionLost("the start answer's cards cannot be dealt");
        return;
    }
    if (auto* events = AppEventManager::Installed()) events->SendAppEventGameStart();
    // Cards stay disabled until ProcessInitItemSet has placed the opening items.
    Locator().CardsCollection().DisableAllCards();
    InitRoomStats();
    // The layout's numeric value serves as the card count: 2 hides the move button, 3 or more
    // shows it.
    const int cards = static_cast<int>(match->bingoCardsLayout);
    if (auto* ui = IngameUIManager::Registered())
        if (auto* button = ui->moveScreenButton.Get()) button->SetActive(cards >= 3);
}

void GameController::InitRoomStats() {
    // The reset must come first, because the count-ups continue from whatever value they find.
    match->ResetRoomStats();
    StartRoutine(ProcessInitRoomStats());
}

engine::Routine GameController::ProcessInitRoomStats() {
    // Needs the start answer to have been applied; the dereference has no test of its own.
    const auto& info = *match->gameStartInfo;
    // The three count-ups and the item placement run beside the ready text, and none of them waits
    // for another.
    StartRoutine(ProcessCountUp(&match->remainBingo, info.count_remain_bingo, GameDefines::startBingoChargeSpeed));
    StartRoutine(ProcessCountUp(&match->player, info.count_player, 3));
    StartRoutine(ProcessCountUp(&match->card, info.count_card, 12));
    StartRoutine(ProcessInitItemSet());
    co_await engine::WaitRoutine{ProcessReadyText()};
}

// One step per frame, the first at once; stops at the first value not below the target.
engine::Routine GameController::ProcessCountUp(float* value, int target, int step) {
    // The pointer is used across frames, so the match data must outlive the routine.
    while (*value < static_cast<float>(target)) {
        *value += static_cast<float>(step);
        co_await engine::NextFrame{};
    }
}

engine::Routine GameController::ProcessCountUp(int* value, int target, int step) {
    // The last step may pass the target: from 0 towards 50 in steps of 12 it shows 12, 24, 36, 48
    // and ends on 60.
    while (*value < target) {
        *value += step;
        co_await engine::NextFrame{};
    }
}

engine::Routine GameController::ProcessInitItemSet() {
    co_await engine::WaitSeconds{itemStepSeconds};
    // Exp goes first and Puzzle one step later, both on cells the cards report as unoccupied at
    // that moment.
    ItemUseLogic(protocol::Wire(ItemType::Exp));
    co_await engine::WaitSeconds{itemStepSeconds};
    ItemUseLogic(protocol::Wire(ItemType::Puzzle));
    co_await engine::WaitSeconds{itemStepSeconds};
    Locator().CardsCollection().EnableAllCards();
    // Balls begin only once the cards are enabled, three item steps after this routine started.
    if (auto* source = Locator().BingoBallsSource()) source->Begin(GameDefines::bingoBallGenerateGapTime);
}

engine::Routine GameController::ProcessReadyText() {
    PlaySfx("bt_ingame_load");
    if (auto* effects = Effects(); effects && TextRoot())
        effects->ShowTextEffect(TextEffectType::Ready, *TextRoot(), readyText);
    co_await engine::WaitSeconds{GameDefines::waitingForPlayersTime};
    // Looked up again after the wait instead of being kept, since the service or the anchor may
    // have gone meanwhile.
    if (auto* effects = Effects(); effects && TextRoot()) effects->ShowIdleEffect(IdleEffectType::ReadyGo, *TextRoot());
    Infrastructure::Core::SoundPlayer::Current().PlayVoice(-1);
    co_await engine::WaitSeconds{goVoiceDelay};
    Infrastructure::Core::SoundPlayer::Current().PlayVoice(0);
    // Until this is set, Update does not end the match for lack of bingos.
    match->currentGameState = GameState::Playing;
}

void GameController::OnItemUseStated(engine::Object&, const ItemUseStatedEventArgs& args) {
    spdlog::debug(">> OnItemUseStated {}", args.ItemUseIndex);
    ItemUseLogic(args.ItemUseIndex);
}

// Serves both the player's item use and the opening Exp and Puzzle placement. The item kind
// decides how many numbers are drawn per card and from which cells, and PutItem then places the
// item on all of them.
void GameController::ItemUseLogic(int itemIndex) {
    auto& cards = Locator().CardsCollection();
    std::vector<int> numbers;
    switch (static_cast<ItemType>(itemIndex)) {
        // The daubs draw from unmarked numbers, the other kinds from unoccupied cells.
        case ItemType::FreeDaub: numbers = cards.DrawUnmarkedNumberFormEachCard(1); break;
        case ItemType::DoubleDaub: numbers = cards.DrawUnmarkedNumberFormEachCard(2); break;
        case ItemType::Exp: {
            const auto* puzzle = CurrentPuzzle(*match);
            numbers = cards.DrawUnOccupiedNumberFormEachCard(puzzle ? puzzle->count_bonus : 0);
            break;
        }
        case ItemType::Puzzle: {
            const auto* puzzle = CurrentPuzzle(*match);
            const int chance = puzzle ? puzzle->prob_puzzle : 0;
            // Each drawn number gets its own roll. With prob_puzzle 30 it is kept when the roll is
            // 70 or more; a missing puzzle record gives chance 0 and needs a roll of 100.
            for (int number : cards.DrawUnOccupiedNumberFormEachCard(1))
                if (Draw().Range(0, 100) >= 100 - chance) numbers.push_back(number);
            break;
        }
        default: numbers = cards.DrawUnOccupiedNumberFormEachCard(1); break;
    }
    // Nothing drawn, such as when no puzzle roll succeeds, means nothing is placed.
    if (!numbers.empty()) cards.PutItem(itemIndex, numbers);
}

void GameController::OnBingoBallGenerated(engine::Object&,
                                          const Infrastructure::Events::Args::BingoBallGeneratedEventArgs&) {
    auto* source = Locator().BingoBallsSource();
    // Without a source the count is 0, which satisfies the countdown test below.
    const int left = source ? source->GetRemainBallCount() : 0;
    const int reduceStart = match->gameStartInfo ? match->gameStartInfo->reduce_start : 0;
    // With reduce_start 10, random drops become possible at 30 balls left and the countdown starts
    // at 10. The flag keeps later balls from starting it again, but they can still cause a random
    // drop, because the second condition holds then too.
    if (left <= reduceStart && !isEndCountdown) {
        isEndCountdown = true;
        match->remainBallCountWhenEnd = left;
        StartRoutine(ProcessEndBingoLeft());
    } else if (left <= reduceStart + 20 && Draw().Range(0, 3) == 0) {
        StartRoutine(ProcessDecreaseRemainBingoCount());
    }
}

engine::Routine GameController::ProcessDecreaseRemainBingoCount() {
    // The random delay keeps the drop from coinciding with the ball that caused it.
    co_await engine::WaitSeconds{Draw().Range(1.5f, 3.5f)};
    // The floor matters because several of these routines can be waiting at once and each takes
    // one off.
    match->remainBingo = std::max(0.0f, match->remainBingo - 1);
}

// Lowers the remaining bingos to zero in three phases, each with its own randomly drawn speed,
// then ends the match.
engine::Routine GameController::ProcessEndBingoLeft() {
    const float share2 =
        Around(GameDefines::bingoLeftDownStartRatioStep2, GameDefines::bingoLeftDownStartRatioStep2Range);
    const float share3 =
        Around(GameDefines::bingoLeftDownStartRatioStep3, GameDefines::bingoLeftDownStartRatioStep3Range);
    // Both thresholds come from the value at the start of the countdown. With 100 left and shares
    // of 0.6 and 0.2, phase two begins at 60 and phase three at 20.
    const int phase2Start = RoundHalfEven(share2 * match->remainBingo);
    const int phase3Start = RoundHalfEven(share3 * match->remainBingo);
    const float speed1 = Around(GameDefines::bingoLeftDownSpeedStep1, GameDefines::bingoLeftDownSpeedStep1Range);
    while (match->remainBingo > static_cast<float>(phase2Start)) {
        // Speed is in bingos per second; scaling by the frame time makes the duration independent
        // of the frame rate.
        match->remainBingo -= speed1 * engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    const float speed2 = Around(GameDefines::bingoLeftDownSpeedStep2, GameDefines::bingoLeftDownSpeedStep2Range);
    while (match->remainBingo > static_cast<float>(phase3Start)) {
        match->remainBingo -= speed2 * engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    const float speed3 = Around(GameDefines::bingoLeftDownSpeedStep3, GameDefines::bingoLeftDownSpeedStep3Range);
    while (true) {
        // Tested before the decrement, so the end comes a frame after the value reaches zero, or
        // at once if it was already there.
        if (match->remainBingo <= 0) {
            PlaySfx("bt_ingame_left_count_end");
            EndGame();
            co_return;
        }
        const int before = static_cast<int>(match->remainBingo);
        match->remainBingo -= speed3 * engine::Time::DeltaTime();
        // The tick sounds when the whole part changes: 12.3 to 11.9 plays it, 12.9 to 12.1 does
        // not. Above 30 the countdown is silent.
        if (static_cast<int>(match->remainBingo) != before && match->remainBingo <= 30) PlaySfx("bt_ingame_left_count");
        co_await engine::NextFrame{};
    }
}

// The room's bingos can all go before the countdown: the match then ends as the countdown's
// last phase would, instead of showing 0 until the balls run low.
void GameController::Update() {
    // The state test comes first because the figure may not have been counted up yet before play
    // begins. Once the countdown runs, it ends the match itself.
    if (match->currentGameState != GameState::Playing || isEndCountdown || match->remainBingo > 0) return;
    EndAtZero();
}

void GameController::EndAtZero() {
    // Keeps a further ball from starting the countdown for a match that is ending here.
    isEndCountdown = true;
    auto* source = Locator().BingoBallsSource();
    match->remainBallCountWhenEnd = source ? source->GetRemainBallCount() : 0;
    PlaySfx("bt_ingame_left_count_end");
    EndGame();
}

void GameController::EndGame() {
    // A second call would collect the results again and restart the popup delay.
    if (_ended) return;
    _ended = true;
    // Turning the raycaster off stops pointer input on that canvas while the result is prepared.
    if (auto* canvas = GetEngine().Find("UICanvas"))
        if (auto* raycaster = canvas->GetComponent<engine::GraphicRaycaster>()) raycaster->SetEnabled(false);
    match->currentGameState = GameState::Result;
    auto& cards = Locator().CardsCollection();
    spdlog::debug("Game is over. bingoCount : {}", cards.GetAllBingoCount());
    // Stopped before the missed numbers are collected, so the list is not overtaken by a new ball.
    if (auto* source = Locator().BingoBallsSource()) source->Stop();
    // Read before ShowRemainsAllBingoCards is called on the same collection.
    const std::vector<int> unmarked = cards.GetUnmarkedNumbers();
    std::vector<int> missed;
    if (auto* board = Locator().GeneratedNumbersManager()) missed = board->GetNotMarkedButGeneratedBallNumber();
    cards.ShowRemainsAllBingoCards(missed);
    std::vector<int> red;
    // Keeps the called numbers that the cards still have unmarked: missed 5, 12, 40 against
    // unmarked 12, 40, 66 gives red 12 and 40.
    for (int number : missed)
        if (std::find(unmarked.begin(), unmarked.end(), number) != unmarked.end()) red.push_back(number);
    if (auto* board = Locator().GeneratedNumbersManager()) board->MakeColorRed(red);
    if (_endGameSequence) StopRoutine(_endGameSequence);
    _endGameSequence = StartRoutine(ProcessEndGame());
}

engine::Routine GameController::ProcessEndGame() {
    // Leaves the missed numbers on view for a while before the popup covers them.
    co_await engine::WaitSeconds{resultPopupDelay};
    auto* popups = PopupManager::Registered();
    Popup* popup = popups ? popups->Open(PopupType::PopupGameQuit) : nullptr;
    // The cast yields null both for a popup that did not open and for one without the result
    // interface, and the data is then not passed on.
    if (auto* result = dynamic_cast<IGameResultPopup*>(popup))
        result->SetPopup(Locator().CardsCollection().GetBingoUIIDatas());
}

}  // namespace Tarsel::Code::Scripts
