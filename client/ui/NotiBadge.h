#pragma once
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A count on a badge; hidden for nothing to count.
class NotiBadge final : public engine::Component {
public:
    engine::Image* bgImage = nullptr;
    engine::Text* valueText = nullptr;

    void SetValue(int value);

protected:
    void Awake() override;
};
