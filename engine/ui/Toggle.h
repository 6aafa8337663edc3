#pragma once
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

struct ToggleChanged {
    bool isOn = false;
};

// An on/off switch; its graphic (the check mark) is shown while it is on. In a group, turning
// one on turns the others off.
class Toggle final : public Selectable, public PointerClickHandler {
public:
    Handle<Graphic> graphic;
    Event<ToggleChanged> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Handle<ToggleGroup> _group;
};

}  // namespace engine
