#pragma once
// The small self-updating counters of the lobby (and of any screen that shows the player's
// coins, level or power-ups): each shows its value when it starts and follows the player
// data's change event until it is destroyed.
#include "engine/Component.h"
#include "engine/ui/Text.h"

class UserData;

class TextCoin final : public engine::Component {
public:
    void SetText(int coin);

protected:
    void Start() override;
    void OnDestroy() override;
};

class TextPowerUpCount final : public engine::Component {
public:
    void SetText(int powerUpCount);

protected:
    void Start() override;
    void OnDestroy() override;
};

// "LV. n"; with isMyLevelText it follows the signed-in player.
class TextLevel final : public engine::Component {
public:
    bool isMyLevelText = true;
    void SetText(int level);

protected:
    void Start() override;
    void OnDestroy() override;
};
