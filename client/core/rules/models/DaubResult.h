#pragma once

namespace Tarsel::Code::Infrastructure::Models {

// What a touch on a cell did.
enum class DaubResult {
    Success,        // a called number, now daubed
    Fail,           // not called: the failed-daub penalty
    AlreadyMarked,  // nothing happens
    Ignored,        // the card does not take touches now
};

}  // namespace Tarsel::Code::Infrastructure::Models
