#pragma once
#include <functional>
#include <vector>

#include "client/daily/SpinItemIcon.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/base/Handle.h"
#include "engine/ui/Text.h"
#include "protocol/SpecData.h"

// One wheel. It turns at a steady speed in legs of whole turns until the winning segment is
// known, then slows onto a point inside it; the pin clicks as each border passes the pointer.
class Spin final : public engine::Component {
public:
    static constexpr float secondsPerTurn = 0.5f;
    static constexpr int legTurns = 3;   // full turns added to each leg, after the rest of the current one
    static constexpr int stopTurns = 2;  // extra turns of the final slow-down

    std::vector<float> angleList;  // segment widths in degrees, in divide-point order
    int resultIndex = -1;          // the winning segment, -1 while unknown
    int currentPinIndex = 0;
    std::vector<SpinItemIcon*> itemList;
    bool isSpin = false;
    engine::Text* textPrice = nullptr;
    engine::Handle<engine::GameObject> board;
    engine::Handle<engine::GameObject> devidePointParent;
    engine::Handle<engine::GameObject> rewardItemParent;
    std::function<void()> spinEndCallback;

    void SetSpin(const SpecSpin& spin);
    void ResetBoard();
    void StartSpin();
    // `spinNo` is 1-based, as the server names it.
    void SetSpinResult(int spinNo, std::function<void()> callback);
    // Back to rest without a prize, for an answer that never names one.
    void Halt();
    // The board's rotation in [0, 360).
    float BoardAngle() const;
    // Where the current slow-down ends, in [0, 360); only while stopping.
    float StopAngle() const { return _stopAngle; }

protected:
    void Update() override;

private:
    void MeasureSegments();
    void StartLeg();
    void LegEnded();
    void SpinEnd();
    void DoSpinResult();
    void WatchPins();

    engine::Tween tweenBody;
    bool _stopping = false;
    bool _waitWrap = false;
    float _stopAngle = 0;
};
