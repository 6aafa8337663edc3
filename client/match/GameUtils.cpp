/*
 * Stateless helpers that turn item kinds into effects, work out experience, format numbers and
 * times, and do small geometry. Results depend on the arguments and constant tables alone; even
 * the time functions get the current moment from the caller. For an item kind without a case, the
 * idle and flying lookups fall back to the instant-win effect, while GetMarkedEffectType returns
 * nothing, which its callers have to handle.
 */
#include "client/match/GameUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "client/match/GameDefines.h"
#include "protocol/BingoLines.h"
#include "protocol/WireNumbers.h"

// With markingCount 3, a combo of 2 gives 28, 3 gives 53 and 4 gives 102. A combo of 0 gives
// nothing whatever the count, and 1 or a number above 4 gives the plain 3.
int GameUtils::CalculateExp(int markingCount, int comboCount) {
    switch (comboCount) {
        case 0: return 0;
        case 2: return markingCount + 25;
        case 3: return markingCount + 50;
        case 4: return markingCount + 99;
        default: return markingCount;
    }
}

IdleEffectType GameUtils::GetIdleEffectType(int item) {
    switch (static_cast<ItemType>(item)) {
        case ItemType::Chest: return IdleEffectType::ItemChest;
        case ItemType::DoubleXP: return IdleEffectType::ItemDoubleXP;
        case ItemType::DoubleCoin: return IdleEffectType::ItemDoubleCoin;
        case ItemType::InstantWin: return IdleEffectType::ItemInstantWin;
        case ItemType::MoneySquare: return IdleEffectType::ItemMoneySquare;
        case ItemType::Puzzle: return IdleEffectType::ItemPuzzle;
        case ItemType::Exp: return IdleEffectType::ItemExp;
        default: return IdleEffectType::ItemInstantWin;
    }
}

FlyingEffectType GameUtils::GetFlyingEffectType(int item) {
    switch (static_cast<ItemType>(item)) {
        case ItemType::Chest: return FlyingEffectType::FlyingItemChest;
        case ItemType::DoubleXP: return FlyingEffectType::FlyingItemDoubleXP;
        case ItemType::DoubleCoin: return FlyingEffectType::FlyingItemDoubleCoin;
        case ItemType::InstantWin: return FlyingEffectType::FlyingItemInstantWin;
        case ItemType::MoneySquare: return FlyingEffectType::FlyingItemMoneySquare;
        case ItemType::Puzzle: return FlyingEffectType::FlyingItemPuzzle;
        case ItemType::Exp: return FlyingEffectType::FlyingItemExp;
        default: return FlyingEffectType::FlyingItemInstantWin;
    }
}

std::optional<IdleEffectType> GameUtils::GetMarkedEffectType(int item) {
    switch (static_cast<ItemType>(item)) {
        case ItemType::Chest: return IdleEffectType::MarkedChest;
        case ItemType::DoubleXP: return IdleEffectType::MarkedDoubleXP;
        case ItemType::DoubleCoin: return IdleEffectType::MarkedDoubleCoin;
        case ItemType::InstantWin: return IdleEffectType::MarkedInstantWin;
        case ItemType::MoneySquare: return IdleEffectType::MarkedMoneySquare;
        case ItemType::Puzzle: return IdleEffectType::MarkedPuzzle;
        case ItemType::Exp: return IdleEffectType::MarkedExp;
        default: return std::nullopt;
    }
}

int GameUtils::CalculateResultBingoCardExp(int exp, int totalBingoCount) {
    const auto& factors = protocol::kBingoExpFactors;
    // The count indexes the factor table directly, so the range test also guards the access. No
    // bingo, or more than 5, leaves the experience unscaled.
    double factor = totalBingoCount >= 1 && totalBingoCount <= 5 ? factors[totalBingoCount] : 1.0;
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    return static_cast<int>(std::nearbyint(exp * factor));
}

// A gap of 0 gives normal speed, 50 gives 1.5 and 100 gives 2.
float GameUtils::GetResultEffectSpeedFactor(float scoreGap) { return scoreGap / 100.0f + 1.0f; }

std::string GameUtils::GetThousandCommaText(double value) {
    // The cast drops the fraction, so anything strictly between -1 and 1 shows as 0, even 0.9.
    // Larger values are rounded: 1.5 shows as 2.
    if (static_cast<long long>(value) == 0) return "0";
    long long rounded = std::llround(value);
    bool negative = rounded < 0;
    std::string digits = std::to_string(negative ? -rounded : rounded);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. 1234567 gets
        // one with 6 left and one with 3 left, giving 1,234,567; the test on i keeps 123 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return negative ? "-" + text : text;
}

std::string GameUtils::GetTimeFormat(int seconds) {
    char buffer[48];
    // Larger units appear only once they are needed: 3599 gives 59:59, 3600 gives 01:00:00 and
    // 90061 gives 1d:01:01:01.
    if (seconds < 3600) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    } else if (seconds < 86400) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%dd:%02d:%02d:%02d", seconds / 86400, seconds % 86400 / 3600,
                      seconds % 3600 / 60, seconds % 60);
    }
    return buffer;
}

std::chrono::sys_seconds GameUtils::NextMidnightUtc(std::chrono::system_clock::time_point now) {
    return std::chrono::floor<std::chrono::days>(now) + std::chrono::days{1};
}

int GameUtils::SecondsToNextMidnightUtc(std::chrono::system_clock::time_point now) {
    // Rounding up means 0.2 seconds before midnight still counts as 1. The result is never 0,
    // because the next midnight is strictly later than now.
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(NextMidnightUtc(now) - now).count());
}

std::string GameUtils::GetFullDifficultyWord(const std::string& code) {
    if (code == "E") return "Easy";
    if (code == "N") return "Normal";
    if (code == "H") return "Hard";
    return "";
}

std::optional<std::vector<GameUtils::Vector2Int>> GameUtils::GetGridFromBingoLine(int line) {
    const auto known = protocol::LineOfCode(line);
    if (!known) return std::nullopt;
    const auto shape = protocol::Shape(*known);
    std::vector<Vector2Int> cells;
    // Only the first shape.size entries of the cell array belong to the line.
    for (int i = 0; i < shape.size; ++i) cells.push_back({shape.cells[i].first, shape.cells[i].second});
    return cells;
}

float GameUtils::GetAngle(Vector2 from, Vector2 to) {
    double lengths = std::sqrt((from.x * from.x + from.y * from.y) * double(to.x * to.x + to.y * to.y));
    // A vector of almost no length has no direction; returning 0 here avoids a division by zero.
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would give NaN.
    // The angle is unsigned, from 0 to 180 degrees: (1,0) to (0,1) gives 90, and so does the
    // reverse.
    double cosine = std::clamp((from.x * to.x + from.y * to.y) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

int GameUtils::AngleDir(Vector3 from, Vector3 to, Vector3 up) {
    // The sign of the cross product along up tells the side. From (0,0,1) to (1,0,0) with up
    // (0,1,0) the cross is (0,1,0), giving 1; swapping the two gives -1. Parallel and opposite
    // vectors give 0.
    Vector3 cross{from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z, from.x * to.y - from.y * to.x};
    float dot = cross.x * up.x + cross.y * up.y + cross.z * up.z;
    return dot > 0 ? 1 : dot < 0 ? -1 : 0;
}

std::vector<int> GameUtils::GetLockedPuzzlePieces(const std::vector<int>& unlocked) {
    std::vector<int> locked;
    // Walking the fixed piece range, not the input, means that duplicates or numbers outside it in
    // unlocked have no effect. With all pieces unlocked the list is empty.
    for (int piece = 0; piece < GameDefines::maxPuzzlePieceCount; ++piece)
        if (std::find(unlocked.begin(), unlocked.end(), piece) == unlocked.end()) locked.push_back(piece);
    return locked;
}
