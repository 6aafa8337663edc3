#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/base/Handle.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; unless switching off is allowed, a click on the one that
// is on leaves it on.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);  // turns every other toggle off

    std::vector<Handle<Toggle>> _toggles;
};

}  // namespace engine
