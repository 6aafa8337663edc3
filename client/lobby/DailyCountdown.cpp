/*
 * Compares the seconds left until midnight with the last shown value on every update and redraws
 * only on a difference.
 */
#include "client/lobby/DailyCountdown.h"

#include "client/daily/DayClock.h"
#include "client/match/GameUtils.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void DailyCountdown::Update() {
    const int left = DayClock::SecondsToMidnight();
    if (left == _shown) return;
    _shown = left;
    if (auto* text = GetComponent<engine::Text>()) text->text = prefix + GameUtils::GetTimeFormat(left);
}
