/*
 * Three labels that share one pattern: write the current value at start, subscribe to the matching
 * change event, and unsubscribe on destruction. The label is the Text component on the same
 * object; without one, writing does nothing.
 */
#include "client/lobby/LobbyCounters.h"

#include <string>

#include "client/data/PlayerDataManager.h"
#include "engine/GameObject.h"

namespace {

void Write(engine::Component& counter, const std::string& text) {
    if (auto* label = counter.GetComponent<engine::Text>()) label->text = text;
}

std::string LevelText(int level) { return "LV. " + std::to_string(level); }

}  // namespace

void TextCoin::SetText(int coin) { Write(*this, std::to_string(coin)); }

void TextCoin::Start() {
    auto& user = PlayerDataManager::Instance().userData;
    // The event is raised only on a change, so the value already held has to be written here.
    SetText(user.Coin());
    user.eventCoinChange.Subscribe(this, "text", [this](UserData&, const int& coin) { SetText(coin); });
}

void TextCoin::OnDestroy() { PlayerDataManager::Instance().userData.eventCoinChange.UnsubscribeAll(this); }

void TextPowerUpCount::SetText(int powerUpCount) { Write(*this, std::to_string(powerUpCount)); }

void TextPowerUpCount::Start() {
    auto& user = PlayerDataManager::Instance().userData;
    SetText(user.PowerUpCount());
    user.eventPowerUpCountChange.Subscribe(this, "text", [this](UserData&, const int& count) { SetText(count); });
}

void TextPowerUpCount::OnDestroy() {
    PlayerDataManager::Instance().userData.eventPowerUpCountChange.UnsubscribeAll(this);
}

void TextLevel::SetText(int level) { Write(*this, LevelText(level)); }

void TextLevel::Start() {
    // The flag is read only here, so it must be set before Start; when off, the label shows what
    // its owner passes to SetText.
    if (!isMyLevelText) return;
    auto& user = PlayerDataManager::Instance().userData;
    SetText(user.Level());
    user.eventLevelChange.Subscribe(this, "text", [this](UserData&, const int& level) { SetText(level); });
}

void TextLevel::OnDestroy() { PlayerDataManager::Instance().userData.eventLevelChange.UnsubscribeAll(this); }
