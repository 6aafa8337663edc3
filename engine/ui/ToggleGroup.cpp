/*
 * Keeps the list of toggles that belong together and turns the rest off when one goes on, calling
 * back into each toggle's own setter.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), Handle<Toggle>(toggle)) == _toggles.end())
        _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also drops handles whose toggle is gone.
    std::erase_if(_toggles, [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& h : _toggles)
        if (Toggle* t = h.Get(); t && t->IsOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    bool allowed = allowSwitchOff;
    // Lifted for the loop, or Toggle::Set would refuse to turn off the last one.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Walks a copy, since onValueChanged handlers may add or remove toggles meanwhile.
    for (const auto& h : std::vector<Handle<Toggle>>(_toggles))
        if (Toggle* t = h.Get(); t && t != &toggle && t->IsOn()) t->SetIsOn(false);
}

}  // namespace engine
