#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Tarsel::Code::Infrastructure::Views {

// Shows one of the backgrounds, chosen at random when the scene wakes.
class RandomBackgroundView final : public engine::Component {
public:
    std::vector<std::string> backgrounds;  // sprite names
    std::string image;                     // the name of the sprite shown

protected:
    void Awake() override;
};

}  // namespace Tarsel::Code::Infrastructure::Views
