/*
 * Builds the report as fixed-width text. The window is worked out in whole days since the Unix
 * epoch, and a map keyed by day number gets one DayFigures per day before the store is read. Three
 * queries then bring counts grouped by the database, and a fourth brings single event rows whose
 * parameters are parsed here. The map is printed last, its key order putting the oldest day first.
 */
#include "server/Report.h"

#include <spdlog/fmt/fmt.h>

#include <map>
#include <nlohmann/json.hpp>

#include "server/db/Store.h"

namespace server {
namespace {

// The queries spell out the same 86400, so the days they group by match the keys of byDay.
constexpr std::int64_t kDay = 86400;

struct DayFigures {
    std::int64_t active = 0;
    std::int64_t newPlayers = 0;
    std::int64_t matches = 0;
    std::int64_t cards = 0;
    std::int64_t purchases = 0;
    double revenue = 0;
    std::int64_t videos = 0;
    std::int64_t spins = 0;
    std::int64_t puzzles = 0;
};

std::string DayText(std::int64_t day) {
    const std::chrono::sys_days date{std::chrono::days{day}};
    const std::chrono::year_month_day ymd{date};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

// A parameter as a number: the devices send whole numbers and decimals; anything else counts 0.
double NumberParam(const std::string& paramsText, const char* key) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so counts 0 too.
    auto params = nlohmann::json::parse(paramsText, nullptr, false);
    if (!params.is_object()) return 0;
    auto it = params.find(key);
    return it != params.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

std::string DailyReport(Store& store, int days, std::chrono::system_clock::time_point now) {
    const std::int64_t today = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() / kDay;
    // Both ends count: with today at 20000 and days at 7, first is 19994.
    const std::int64_t first = today - days + 1;
    // Bound to the two question marks in order; the end is the midnight after today, which the
    // queries exclude.
    const Params window{first * kDay, (today + 1) * kDay};
    std::map<std::int64_t, DayFigures> byDay;
    // Indexing creates a zeroed entry, so a day without events still gets its row.
    for (std::int64_t day = first; day <= today; ++day) byDay[day];

    for (const auto& row : store.Read("SELECT at / 86400, COUNT(DISTINCT uid) FROM events WHERE at >= ? AND at < ? "
                                      "GROUP BY at / 86400",
                                      window))
        byDay[row.Int(0)].active = row.Int(1);
    for (const auto& row : store.Read("SELECT reg_at / 86400, COUNT(*) FROM players WHERE reg_at >= ? AND reg_at < ? "
                                      "GROUP BY reg_at / 86400",
                                      window))
        byDay[row.Int(0)].newPlayers = row.Int(1);
    for (const auto& row : store.Read("SELECT at / 86400, name, COUNT(*) FROM events WHERE at >= ? AND at < ? AND "
                                      "name IN ('REWARD_AD_WATCHING_COMPLETED', 'SPIN_COLLECTED', "
                                      "'JIGSAW_PUZZLE_COMPLETED') GROUP BY at / 86400, name",
                                      window)) {
        auto& figures = byDay[row.Int(0)];
        // videos takes what the first two names do not, so a name added to the query's list needs
        // its own branch here.
        const std::string name = row.Text(1);
        (name == "SPIN_COLLECTED"            ? figures.spins
         : name == "JIGSAW_PUZZLE_COMPLETED" ? figures.puzzles
                                             : figures.videos) = row.Int(2);
    }
    // The two figures that sit in a parameter are read from the rows themselves.
    for (const auto& row : store.Read("SELECT at / 86400, name, params FROM events WHERE at >= ? AND at < ? AND "
                                      "name IN ('BINGO_STARTED', 'COINS_PURCHASE')",
                                      window)) {
        auto& figures = byDay[row.Int(0)];
        if (row.Text(1) == "BINGO_STARTED") {
            ++figures.matches;
            figures.cards += static_cast<std::int64_t>(NumberParam(row.Text(2), "BINGO_CARD_TYPE"));
        } else {
            // A purchase whose price is missing still counts here and adds 0 to the revenue.
            ++figures.purchases;
            figures.revenue += NumberParam(row.Text(2), "PRICE_IN_DOLLAR");
        }
    }

    std::string out =
        fmt::format("{:<10} {:>7} {:>5} {:>7} {:>11} {:>9} {:>9} {:>6} {:>5} {:>7}\n", "day (UTC)", "active", "new",
                    "matches", "cards/match", "purchases", "revenue", "videos", "spins", "puzzles");
    for (const auto& [day, f] : byDay) {
        // 8 cards in 3 matches print as 2.67; a day without matches shows 0 instead of dividing by
        // zero.
        const double cardsPerMatch = f.matches ? static_cast<double>(f.cards) / static_cast<double>(f.matches) : 0;
        out +=
            fmt::format("{:<10} {:>7} {:>5} {:>7} {:>11.2f} {:>9} {:>9.2f} {:>6} {:>5} {:>7}\n", DayText(day), f.active,
                        f.newPlayers, f.matches, cardsPerMatch, f.purchases, f.revenue, f.videos, f.spins, f.puzzles);
    }
    return out;
}

}  // namespace server
