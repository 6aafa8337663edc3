#pragma once
#include "engine/Component.h"

// An effect that shows for a while and goes back to the pool by itself; each kind sets how
// long, in seconds.
class FadeAwayEffectBase : public engine::Component {
public:
    float delay = 1;

protected:
    virtual void SetDelay() {}
    void OnEnable() override;

private:
    engine::Routine Wait();
};

class ReadyGoEffect final : public FadeAwayEffectBase {
protected:
    void SetDelay() override { delay = 2; }
};

class MarkedItemEffect final : public FadeAwayEffectBase {
protected:
    void SetDelay() override { delay = 2; }
};

class BingoEffect final : public FadeAwayEffectBase {
protected:
    void SetDelay() override { delay = 2; }
};

class FailMarkEffect final : public FadeAwayEffectBase {
protected:
    void SetDelay() override { delay = 1; }
};

// A chest opening stays long enough to see what it paid.
class ChestGetEffect final : public FadeAwayEffectBase {
protected:
    void SetDelay() override { delay = 5; }
};
