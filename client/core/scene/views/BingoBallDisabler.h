#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Tarsel::Code::Scripts {

// Lets a ball's animation hide the ball at its end.
class BingoBallDisabler final : public engine::Component {
public:
    void DisableBingoBall() { GetGameObject().SetActive(false); }
};

}  // namespace Tarsel::Code::Scripts
