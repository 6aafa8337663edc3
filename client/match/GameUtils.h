#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "client/match/FlyingEffectType.h"
#include "client/match/IdleEffectType.h"

// Shared functions of the match and the screens around it. The draws take the random source
// as a parameter (anything with Range(min, max) over [min, max)) so that tests can seed them.
struct GameUtils {
    struct Vector2 {
        float x = 0, y = 0;
    };
    struct Vector3 {
        float x = 0, y = 0, z = 0;
    };
    // A card cell: x is the row, y the column.
    struct Vector2Int {
        int x = 0, y = 0;
        friend bool operator==(Vector2Int, Vector2Int) = default;
    };

    static constexpr std::chrono::sys_seconds Epoch{};

    // Experience of one daub: markingCount with the bonus of the number of cards daubed so far.
    static int CalculateExp(int markingCount, int comboCount);
    static IdleEffectType GetIdleEffectType(int item);
    static FlyingEffectType GetFlyingEffectType(int item);
    // The effect shown when a cell holding the item is daubed; none for kinds without one.
    static std::optional<IdleEffectType> GetMarkedEffectType(int item);
    static int CalculateResultBingoCardExp(int exp, int totalBingoCount);
    static float GetResultEffectSpeedFactor(float scoreGap);
    static std::string GetThousandCommaText(double value);
    static std::string GetTimeFormat(int seconds);
    // The daily features start afresh at midnight UTC: the first midnight after `now`, and the
    // whole seconds left until it (a moment exactly at midnight has a full day to go).
    static std::chrono::sys_seconds NextMidnightUtc(std::chrono::system_clock::time_point now);
    static int SecondsToNextMidnightUtc(std::chrono::system_clock::time_point now);
    static std::string GetFullDifficultyWord(const std::string& code);
    // The cells of a line code (BingoLineRowType); none for a number that names no line.
    static std::optional<std::vector<Vector2Int>> GetGridFromBingoLine(int line);
    static float GetAngle(Vector2 from, Vector2 to);
    static int AngleDir(Vector3 from, Vector3 to, Vector3 up);
    // The pieces 0..15 not in `unlocked`, ascending.
    static std::vector<int> GetLockedPuzzlePieces(const std::vector<int>& unlocked);

    // 1-based position of the row picked by weight; 1 when every weight is 0 (nothing to draw).
    template <class Random>
    static int DrawItemByProb(const std::vector<int>& probs, Random& random) {
        int total = 0;
        for (int prob : probs) total += prob;
        if (total <= 0) return 1;
        int r = random.Range(0, total);
        int running = 0;
        for (std::size_t i = 0; i < probs.size(); ++i) {
            running += probs[i];
            if (running > r) return static_cast<int>(i) + 1;
        }
        return 1;
    }

    // Draws drawCount pieces among the locked ones; none when too few are left to draw them all.
    template <class Random>
    static std::optional<std::vector<int>> OnDrawNewUnlockPuzzlePieces(int drawCount, std::vector<int> locked,
                                                                       Random& random) {
        std::vector<int> drawn;
        for (int i = 0; i < drawCount; ++i) {
            if (locked.empty()) return std::nullopt;
            int index = random.Range(0, static_cast<int>(locked.size()));
            drawn.push_back(locked[index]);
            locked.erase(locked.begin() + index);
        }
        return drawn;
    }

    // Missions both complete and claimed.
    template <class Missions>
    static int GetDailyMissionCompleteCount(const Missions& missions) {
        int count = 0;
        for (const auto& mission : missions)
            if (mission.is_complete == 1 && mission.is_claim == 1) ++count;
        return count;
    }

    template <class T>
    static std::vector<T> AddtoArray(const std::vector<T>& array, T value) {
        std::vector<T> result = array;
        result.push_back(std::move(value));
        return result;
    }
};
