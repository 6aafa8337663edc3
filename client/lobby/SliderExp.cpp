/*
 * Shows total experience as a position between two level thresholds on the slider of the same
 * object. A bar marked as the player's own is filled once from the player data and then again on
 * each experience event, through SetData. The subscription is keyed by this component and its
 * callback captures it, so OnDestroy has to drop it.
 */
#include "client/lobby/SliderExp.h"

#include <algorithm>
#include <string>

#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "engine/GameObject.h"

void SliderExp::Start() {
    if (auto* slider = GetComponent<engine::Slider>()) slider->SetInteractable(false);
    if (isMyExpSlider) SetMyExpSlider(true);
}

void SliderExp::OnDestroy() { Follow(false); }

void SliderExp::SetMyExpSlider(bool isMine) {
    isMyExpSlider = isMine;
    Follow(isMine);
    if (isMine) SetData(PlayerDataManager::Instance().userData.TotalExp());
}

void SliderExp::Follow(bool follow) {
    auto& events = PlayerDataManager::Instance().userData.eventExpChange;
    if (!follow) {
        events.UnsubscribeAll(this);
        return;
    }
    events.Subscribe(this, "bar", [this](UserData&, const int& exp) { SetData(exp); });
}

void SliderExp::SetData(int totalExp) { SetDataForUser(totalExp, PlayerDataManager::Instance().userData.Level()); }

void SliderExp::SetDataForUser(int totalExp, int level) {
    const auto& spec = SpecDataManager::Instance();
    const auto& table = spec.data.specExp;
    // Level 1 reads entry 0. The clamp keeps a level below 1 or past the table on a valid entry,
    // and the empty check comes first because clamp needs an upper bound of at least 0.
    const int low = table.empty() ? 0 : table[std::clamp(level - 1, 0, static_cast<int>(table.size()) - 1)];
    const int high = spec.GetNextExp(level);
    if (auto* slider = GetComponent<engine::Slider>()) {
        // The max keeps the range from turning upside down when the next threshold is lower than
        // the current one.
        slider->SetRange(static_cast<float>(low), static_cast<float>(std::max(low, high)));
        slider->SetValueWithoutNotify(static_cast<float>(totalExp));
    }
    if (textExp) textExp->text = std::to_string(totalExp) + "/" + std::to_string(high);
}
