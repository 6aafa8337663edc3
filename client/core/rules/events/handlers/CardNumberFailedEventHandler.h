/*
 * Callback type for a tap on a number not yet called; the card skips an empty one.
 */
#pragma once
#include <functional>

#include "client/core/rules/events/args/CardNumberFailedEventArgs.h"

namespace Tarsel::Code::Infrastructure::Models {
// A declaration is enough for a reference parameter; a receiver that reads the cell needs the full
// type.
struct CardNumberModel;
}

namespace Tarsel::Code::Infrastructure::Events::Handlers {

using CardNumberFailedEventHandler =
    std::function<void(const Models::CardNumberModel& sender, const Args::CardNumberFailedEventArgs& args)>;

}  // namespace Tarsel::Code::Infrastructure::Events::Handlers
