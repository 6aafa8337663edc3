#pragma once
#include "engine/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The experience bar: from the player's level's threshold to the next one's, filled to the
// player's total experience, with an optional "X/next" text. With isMyExpSlider it shows the
// signed-in player and follows each change of their experience.
class SliderExp final : public engine::Component {
public:
    bool isMyExpSlider = true;
    engine::Text* textExp = nullptr;

    void SetData(int totalExp);
    // Another player's values, at the level given.
    void SetDataForUser(int totalExp, int level);
    void SetMyExpSlider(bool isMine);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Follow(bool follow);
};
