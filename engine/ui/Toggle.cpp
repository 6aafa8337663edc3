/*
 * Switches a toggle on or off and keeps its graphic and its group in step. Clicks and both setters
 * go through Set, which may refuse the change, and otherwise raises the event last, once state,
 * graphic and group agree. SetIsOnWithoutNotify silences this toggle's own event, but others that
 * the group turns off still raise theirs.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
    _group = group;
    if (group) {
        // Must join before NotifyToggleOn: the others may switch off only while the group lists
        // another toggle that is on.
        group->Register(*this);
        if (_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = _group.Get();
    // The last toggle on in a group that forbids switching off stays on.
    if (!on && _isOn && group && !group->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    if (on == _isOn) {
        ShowGraphic();  // a graphic wired after the last change shows the state too
        return;
    }
    // Stored before the group is told, for the same reason as in SetGroup.
    _isOn = on;
    ShowGraphic();
    if (on && group) group->NotifyToggleOn(*this);
    if (notify) onValueChanged.Raise(*this, {on});
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->Unregister(*this);
}

}  // namespace engine
