#pragma once
#include <string_view>

#include "base/ErrorOr.h"

namespace platform {

// Hands a web address to the desktop's browser (xdg-open, started directly with an argument
// vector: no shell ever sees the address). Only http, https and mailto addresses are opened.
class UrlOpener {
public:
    static base::Status Open(std::string_view url);
};

}  // namespace platform
