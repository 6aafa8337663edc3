/*
 * Switches its own object on and off and passes the animation's callback on as an event without
 * data; raising Go does not hide the banner, which takes a separate call to Hide.
 */
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Event.h"

namespace Tarsel::Code::Infrastructure::Views {

// The ready-steady-go banner; its animation fires OnGo.
class ReadySteadyGoView final : public engine::Component {
public:
    struct GoEventArgs {};
    engine::Event<GoEventArgs> Go;

    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }
    void OnGo() { Go.Raise(*this, {}); }
};

}  // namespace Tarsel::Code::Infrastructure::Views
