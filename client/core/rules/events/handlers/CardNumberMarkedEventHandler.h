#pragma once
#include <functional>

#include "client/core/rules/events/args/CardNumberMarkedEventArgs.h"

namespace Tarsel::Code::Infrastructure::Models {
struct CardNumberModel;
}

namespace Tarsel::Code::Infrastructure::Events::Handlers {

// Receives the daubed cell and what was daubed.
using CardNumberMarkedEventHandler =
    std::function<void(const Models::CardNumberModel& sender, const Args::CardNumberMarkedEventArgs& args)>;

}  // namespace Tarsel::Code::Infrastructure::Events::Handlers
