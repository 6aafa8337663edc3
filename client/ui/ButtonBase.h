#pragma once
#include "engine/Component.h"
#include "engine/base/Handle.h"
#include "engine/ui/Button.h"

// Base of the scripted buttons: finds the button on its object and answers its clicks with
// OnClick, which plays the common touch sound.
class ButtonBase : public engine::Component {
public:
    engine::Handle<engine::Button> button;

    virtual void OnClick();

protected:
    void Start() override;

private:
    void Clicked(engine::Object&, const engine::ButtonClick&) { OnClick(); }
};

// A button whose empty start replaces the base one: it adds no click handler of its own.
class SoundButton final : public ButtonBase {
protected:
    void Start() override {}
};
