#pragma once
#include "engine/Component.h"
#include "engine/base/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A floating text that fades in, holds, fades out and goes back to the pool; some kinds also
// grow in or rise. Each kind sets its own timings, in seconds.
class TextEffectBase : public engine::Component {
public:
    static constexpr float riseHeight = 20;

    float delay = 1;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    float scaleDuration = 1;   // 0: no growing in
    float moveUpDuration = 1;  // 0: no rising

    engine::Handle<engine::Text> text;
    engine::Handle<engine::Image> plate;  // optional: a backing that fades with the text

protected:
    virtual void SetDuration() = 0;
    void OnEnable() override;

private:
    void FadeTo(float alpha, float duration);
    engine::Routine Fade();
    engine::Routine ScaleIn();
    engine::Routine Rise();
};

// A refused daub or gauge use: quick in, a second to read, and rising out of the way.
class FailTextEffect final : public TextEffectBase {
protected:
    void SetDuration() override;
};

// "Searching for players": grows in and holds through the wait for the room.
class ReadyTextEffect final : public TextEffectBase {
protected:
    void SetDuration() override;
};

// A card's experience on the result show.
class ResultCardExpTextEffect final : public TextEffectBase {
protected:
    void SetDuration() override;
};
