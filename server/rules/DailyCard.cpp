/*
 * Runs the daily card: a new one starts with its centre marked, then each call draws from the
 * numbers not yet in drawn, marks the matching cell and works out the lines again from the marks.
 */
#include "server/rules/DailyCard.h"

#include <algorithm>

#include "server/rules/CardDeal.h"
#include "server/rules/Lines.h"

namespace server::rules {

DailyCard NewDailyCard(Random& rng) {
    DailyCard daily;
    daily.base = DealCard(rng).cells;
    daily.base[2][2] = kDailyFreeCell;
    daily.marked[2][2] = Marked;
    return daily;
}

std::optional<BallCall> CallBall(DailyCard& card, Random& rng) {
    std::vector<int> left;
    for (int n = 1; n <= kBallCount; ++n)
        if (std::find(card.drawn.begin(), card.drawn.end(), n) == card.drawn.end()) left.push_back(n);
    if (left.empty()) return std::nullopt;

    BallCall call;
    call.number = left[UniformInt(rng, 0, static_cast<std::int64_t>(left.size()) - 1)];
    card.drawn.push_back(call.number);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (card.base[r][c] == call.number) {
                call.row = r;
                call.column = c;
                call.marked = card.marked[r][c] == Unmarked;
                if (call.marked) card.marked[r][c] = Marked;
            }

    // Any mark other than Unmarked counts, so a cell already in one line still helps complete
    // another that crosses it.
    auto complete = CompleteLines([&](int r, int c) { return card.marked[r][c] != Unmarked; });
    for (int code : complete) {
        // The binary search needs card.lines ascending, which holds because it is only replaced by
        // the ascending result of CompleteLines.
        if (!std::binary_search(card.lines.begin(), card.lines.end(), code)) call.newLines.push_back(code);
        for (auto [r, c] : LineCells(code)) card.marked[r][c] = MarkedInLine;
    }
    card.lines = complete;
    call.totalLines = static_cast<int>(complete.size());
    return call;
}

}  // namespace server::rules
