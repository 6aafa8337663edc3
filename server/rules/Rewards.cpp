/*
 * Splits a reward text at semicolons and each entry at its first two colons, keeping the entries
 * whose three fields pass the checks. A bad entry is skipped without affecting the others.
 */
#include "server/rules/Rewards.h"

#include <charconv>

namespace server::rules {

namespace {

bool ParseInt(std::string_view text, std::int64_t& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Parsing stops at the first character that is not a digit, so the end check is what rejects
    // text such as 12x.
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::vector<Reward> ParseRewards(std::string_view text) {
    std::vector<Reward> rewards;
    while (!text.empty()) {
        auto cut = text.find(';');
        auto entry = text.substr(0, cut);
        // Moves past the entry before any check can skip it, so the loop always ends.
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        auto a = entry.find(':');
        auto b = a == std::string_view::npos ? a : entry.find(':', a + 1);
        if (b == std::string_view::npos) continue;
        std::int64_t type = 0, index = 0, amount = 0;
        if (!ParseInt(entry.substr(0, a), type) || !ParseInt(entry.substr(a + 1, b - a - 1), index) ||
            !ParseInt(entry.substr(b + 1), amount))
            continue;
        if (type < protocol::RewardType::PowerUp || type > protocol::RewardType::Ball || amount <= 0) continue;
        rewards.push_back({static_cast<int>(type), static_cast<int>(index), amount});
    }
    return rewards;
}

}  // namespace server::rules
