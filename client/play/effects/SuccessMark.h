#pragma once
#include "client/ui/TweenEffect.h"
#include "engine/base/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The mark on a daubed or bingo cell: pulses when it lands, then shows the number or the
// free-centre picture.
class SuccessMark final : public TweenEffect {
public:
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Text> numberText;

    void SetImage(bool isCenter, int number, bool isBingo);

protected:
    void OnEnable() override;
};
