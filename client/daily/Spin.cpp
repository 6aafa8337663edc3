/*
 * Turns one prize wheel and brings it to rest on the segment the server named. StartSpin begins
 * the first leg; LegEnded looks at resultIndex after each one, and once SetSpinResult has filled
 * it, SpinEnd slows the board down and DoSpinResult calls back. Halt leaves that path without a
 * callback. Update clicks the pins meanwhile.
 */
#include "client/daily/Spin.h"

#include "client/daily/SpinGeometry.h"
#include "client/ui/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/base/Random.h"

namespace {

void Play(Sfx_Name sound) {
    if (auto* sounds = SoundManager::Registered()) sounds->PlaySFX(sound);
}

}  // namespace

void Spin::SetSpin(const SpecSpin& spin) {
    if (itemList.empty())
        if (auto* parent = rewardItemParent.Get())
            for (std::size_t i = 0; i < parent->ChildCount(); ++i)
                if (auto* icon = parent->Child(i).GetComponent<SpinItemIcon>()) itemList.push_back(icon);
    // Icons beyond the row's prizes are hidden: with 10 icons and 8 items the last two go dark.
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        const bool shown = i < spin.items.size();
        itemList[i]->GetGameObject().SetActive(shown);
        if (shown) itemList[i]->SetData(spin.items[i]);
    }
    if (textPrice) textPrice->text = std::to_string(spin.spin_price);
}

void Spin::ResetBoard() {
    if (auto* b = board.Get()) b->GetTransform().SetLocalRotation(0);
    currentPinIndex = 0;
    _waitWrap = false;
}

float Spin::BoardAngle() const {
    auto* b = board.Get();
    return b ? spin_geometry::Wrap(b->GetTransform().LocalRotation()) : 0;
}

void Spin::MeasureSegments() {
    angleList.clear();
    auto* points = devidePointParent.Get();
    if (!points) return;
    const std::size_t n = points->ChildCount();
    // The modulo closes the circle: with 8 points, the last width runs from point 7 back to point
    // 0.
    for (std::size_t k = 0; k < n; ++k)
        angleList.push_back(spin_geometry::AngleBetween(points->Child(k).GetTransform().AnchoredPosition(),
                                                        points->Child((k + 1) % n).GetTransform().AnchoredPosition()));
}

void Spin::StartSpin() {
    if (isSpin) return;
    MeasureSegments();
    isSpin = true;
    resultIndex = -1;
    _stopping = false;
    StartLeg();
    Play(Sfx_Name::bt_spin_1_start);
    currentPinIndex = 0;
    _waitWrap = false;
}

void Spin::StartLeg() {
    auto* b = board.Get();
    if (!b) return;
    const float z = BoardAngle();
    b->GetTransform().SetLocalRotation(z);
    // Each leg ends at a whole turn. From 90 degrees, turns is 0.75 + 3 = 3.75, so the board runs
    // to 1440 in 1.875 seconds, at the same speed as a leg from 0.
    const float turns = (360 - z) / 360 + legTurns;
    tweenBody = engine::Tweens::Rotate(*b, z + turns * 360, turns * secondsPerTurn)
                    .SetEase(engine::Ease::Linear)
                    .SetDelay(0.01f)
                    .OnComplete([this] { LegEnded(); });
}

// A result that arrives in mid-leg waits for the leg's end, so the slow-down begins from a whole
// turn.
void Spin::LegEnded() {
    if (resultIndex < 0)
        StartLeg();
    else
        SpinEnd();
}

void Spin::SetSpinResult(int spinNo, std::function<void()> callback) {
    resultIndex = spinNo - 1;
    spinEndCallback = std::move(callback);
}

void Spin::SpinEnd() {
    auto* b = board.Get();
    if (!b) return;
    _stopping = true;
    const float unit = engine::Random::Shared().Value();
    const float target = spin_geometry::StopTarget(angleList, resultIndex, unit);
    // For segment 0 the target may be negative: -10 is kept as 350.
    _stopAngle = spin_geometry::Wrap(target);
    b->GetTransform().SetLocalRotation(0);  // where the last leg ended, one whole turn on
    tweenBody = engine::Tweens::Rotate(*b, target + stopTurns * 360.0f, target / 360 + legTurns)
                    .SetEase(engine::Ease::OutCubic)
                    .OnComplete([this] { DoSpinResult(); });
}

void Spin::DoSpinResult() {
    isSpin = false;
    _stopping = false;
    Play(Sfx_Name::bt_spin_3_reward);
    // Moved out before the call, so a callback that sets a new one does not have it cleared
    // afterwards.
    auto callback = std::move(spinEndCallback);
    spinEndCallback = nullptr;
    if (callback) callback();
}

void Spin::Halt() {
    if (tweenBody) tweenBody.Kill();
    tweenBody = {};
    isSpin = false;
    _stopping = false;
    resultIndex = -1;
    spinEndCallback = nullptr;
    ResetBoard();
}

void Spin::Update() {
    if (isSpin) WatchPins();
}

void Spin::WatchPins() {
    const auto borders = spin_geometry::Borders(angleList);
    if (borders.empty()) return;
    const float angle = BoardAngle();
    // After the last border the pins stay silent until the angle has wrapped below the first one.
    // With eight segments of 45 degrees the borders run from 22.5 to 337.5; without the wait, an
    // angle of 340 would click again on the next updates.
    if (_waitWrap) {
        if (angle < borders.front()) _waitWrap = false;
        return;
    }
    if (currentPinIndex >= static_cast<int>(borders.size())) currentPinIndex = 0;
    if (angle < borders[static_cast<std::size_t>(currentPinIndex)]) return;
    Play(Sfx_Name::bt_spin_2_pin);
    if (++currentPinIndex >= static_cast<int>(borders.size())) {
        currentPinIndex = 0;
        _waitWrap = true;
    }
}
