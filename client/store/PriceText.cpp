#include "client/store/PriceText.h"

#include <charconv>

std::string PriceText(double price) {
    char buffer[32];
    // The tables keep prices as single-precision figures; their shortest form is the one authored.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(price));
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}
