/*
 * Moves the gauge's level frame by frame toward a target that marked numbers raise, and lets the
 * loaded item be used once the level is exactly 1. In auto mode Tick calls OnClickUse, the same
 * path a touch takes. A use raises ItemUseStated, books the item as spent, picks the next kind and
 * empties the gauge.
 */
#include "client/play/ItemGaugeView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/core/rules/SoundPlayer.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/match/GameDefines.h"
#include "client/play/IngameUIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/base/Random.h"
#include "protocol/WireNumbers.h"

namespace {

using namespace Tarsel::Code::Infrastructure;

// Closer than this the level jumps to its target; the approach alone keeps leaving a remainder.
constexpr float snapDistance = 0.02f;
constexpr float approachRate = 5;

// The pictures of the kinds 1 to 7, in kind order.
constexpr const char* itemSprites[] = {"item_FreeDaub",   "item_DoubleDaub", "item_Chest",      "item_DoubleXP",
                                       "item_DoubleCoin", "item_InstantWin", "item_MoneySquare"};

bool IsDaubItem(int item) {
    return item == protocol::Wire(ItemType::FreeDaub) || item == protocol::Wire(ItemType::DoubleDaub);
}

}  // namespace

void ItemGaugeView::Start() {
    // An item prepared before this point is dropped, so PrepareItem has to be called after Start.
    // Until then marks charge nothing.
    currentItemIndex = 0;
    RefreshItem();
    isAuto = true;
    isFull = false;
    isPowerUpEmpty = false;
    ShowAutoState();
    StartRoutine(Run());
}

void ItemGaugeView::OnNumberMarked(engine::Object&, const Events::Args::CardNumberMarkedEventArgs& args) {
    const bool centre = args.NumberColumnLetter == Models::BingoLetter::N && args.NumberVerticalIndex == 2;
    // The centre cell gives no charge, nor does a mark made with nothing loaded.
    if (!centre && args.GaugeUp == 1 && currentItemIndex != 0) targetGaugeValue += GameDefines::itemSliderUnitValue;
}

engine::Routine ItemGaugeView::Run() {
    while (true) {
        Tick();
        co_await engine::NextFrame{};
    }
}

void ItemGaugeView::Tick() {
    // Each frame closes a share of the gap: at 0.02 s the share is 0.1, so from 0 toward 0.5 the
    // level goes to 0.05, then 0.095. The cap of 1 keeps a frame longer than 0.2 s from
    // overshooting.
    if (std::abs(_level - targetGaugeValue) > snapDistance)
        _level += (targetGaugeValue - _level) * std::min(1.0f, engine::Time::DeltaTime() * approachRate);
    else
        _level = targetGaugeValue;
    // Marks can push the target past 1; the clamp stops the level at exactly 1, which the
    // comparison below needs.
    _level = std::clamp(_level, 0.0f, 1.0f);
    if (auto* fill = gaugeFill.Get()) fill->SetFillAmount(_level);
    auto* indicator = fullIndicator.Get();
    if (_level == 1.0f) {
        if (indicator && !indicator->ActiveSelf()) {
            indicator->SetActive(true);
            Core::SoundPlayer::Current().PlaySfx("bt_ingame_gauge_on");
        }
        // Only while the match is playing: a gauge that fills after the end uses nothing.
        const bool playing = match && match->currentGameState == GameState::Playing;
        // Without the two flags a blocked gauge, whose level stays at 1, would show its fail text
        // every frame.
        if (isAuto && !isFull && !isPowerUpEmpty && playing) OnClickUse();
    } else if (indicator && indicator->ActiveSelf()) {
        indicator->SetActive(false);
    }
}

void ItemGaugeView::OnClickUse() {
    if (_level < 1.0f) return;
    if (!match || match->currentGameState != GameState::Playing) return;
    if (isFull) return ShowFail(noEmptyNumberText);
    if (isPowerUpEmpty) return ShowFail(noPowerUpText);
    auto& cards = Core::CoreSceneObjectsLocator::Default().CardsCollection();
    // Only whether a place exists; the controller draws the numbers it uses.
    std::vector<int> place = IsDaubItem(currentItemIndex) ? cards.DrawUnmarkedNumberFormEachCard(1)
                                                          : cards.DrawUnOccupiedNumberFormEachCard(1);
    if (place.empty()) {
        // Later touches then fail at the check above without another draw, and auto mode stops
        // trying.
        isFull = true;
        return ShowFail(noEmptyNumberText);
    }
    // The order matters: listeners get the kind still loaded, and the piece is booked before
    // PrepareItem reads the stock, or a last piece could be picked again.
    ItemUseStated.Raise(*this, {currentItemIndex});
    ConsumeItem();
    PrepareItem();
    RefreshItem();
}

void ItemGaugeView::ConsumeItem() {
    if (!match) return;
    if (auto it = match->userItems.find(currentItemIndex); it != match->userItems.end()) --it->second.count;
    // An existing record is left as it is, so a first use starts at 1 and a second makes it 2.
    auto [used, added] = match->usedItemsInGame.try_emplace(currentItemIndex);
    if (added) {
        used->second.item_idx = currentItemIndex;
        used->second.count = 1;
    } else {
        ++used->second.count;
    }
}

bool ItemGaugeView::PrepareItem() {
    bool loaded = false;
    if (match && !match->userItems.empty()) {
        std::vector<int> kinds;
        // Each kind in stock enters once, so 5 pieces of one weigh no more than 1 of another.
        for (const auto& [kind, item] : match->userItems)
            if (item.count > 0) kinds.push_back(kind);
        currentItemIndex = kinds.empty() ? 0 : kinds[engine::Random::Shared().Range(0, static_cast<int>(kinds.size()))];
        loaded = true;
    }
    isPowerUpEmpty = !loaded;
    return loaded;
}

void ItemGaugeView::RefreshItem() {
    // Target and level drop together, so the bar empties at once and any surplus charge is lost.
    targetGaugeValue = 0;
    _level = 0;
    if (auto* fill = gaugeFill.Get()) fill->SetFillAmount(0);
    const bool known = currentItemIndex >= 1 && currentItemIndex <= 7;
    if (currentItemIndex != 0 && !known) return;  // no picture for that kind: the old ones stay
    // Kinds count from 1 and the table from 0: kind 3 takes index 2, item_Chest. Kind 0 takes the
    // empty picture.
    engine::Sprite sprite = Views::SpriteSource::Get(known ? itemSprites[currentItemIndex - 1] : "itemEmptySpr");
    for (auto& image : itemImages)
        if (auto* picture = image.Get()) picture->sprite = sprite;
}

void ItemGaugeView::OnClickAuto() {
    isAuto = !isAuto;
    ShowAutoState();
}

void ItemGaugeView::ShowAutoState() {
    if (auto* on = autoOn.Get()) on->SetActive(isAuto);
    if (auto* off = autoOff.Get()) off->SetActive(!isAuto);
}

void ItemGaugeView::ShowFail(const char* text) {
    // With no effects service or no text anchor the message is silently dropped.
    auto* effects = Views::EffectsService::Current();
    auto* ui = IngameUIManager::Registered();
    auto* root = ui ? ui->textEffectRoot.Get() : nullptr;
    if (effects && root) effects->ShowTextEffect(TextEffectType::Fail, *root, text);
}
