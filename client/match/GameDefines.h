#pragma once
#include <array>
#include <map>
#include <string>

// Rules constants of a match. The countdown values and the ad switches have defaults that
// the spec options replace once the tables are loaded.
struct GameDefines {
    static constexpr const char* Layer_FrontEffect = "Front_Effect";
    static constexpr const char* Layer_BackEffect = "BackEffect";
    static constexpr float waitingForPlayersTime = 4.0f;
    static constexpr std::array<float, 3> cardLayoutScaleVector{1.0f, 1.0f, 1.0f};
    static constexpr int maxPuzzlePieceCount = 16;
    static constexpr int failedPanalty = 5;
    static constexpr float itemSliderUnitValue = 0.34f;
    static constexpr float flyingEffectDuringTime = 0.5f;
    static constexpr float bingoResultExpSpeed = 50.0f;
    static constexpr int startBingoChargeSpeed = 3;
    static constexpr int centerNumber = 76;
    static constexpr float bingoBallGenerateGapTime = 7.0f;

    static inline float bingoLeftDownSpeedStep1 = 1.0f;
    static inline float bingoLeftDownSpeedStep2 = 2.2f;
    static inline float bingoLeftDownSpeedStep3 = 4.0f;
    static inline float bingoLeftDownSpeedStep1Range = 0.5f;
    static inline float bingoLeftDownSpeedStep2Range = 1.1f;
    static inline float bingoLeftDownSpeedStep3Range = 2.9f;
    static inline float bingoLeftDownStartRatioStep2 = 0.7f;
    static inline float bingoLeftDownStartRatioStep3 = 0.3f;
    static inline float bingoLeftDownStartRatioStep2Range = 0.12f;
    static inline float bingoLeftDownStartRatioStep3Range = 0.15f;
    static inline int adOnOffIngameToLobby = 0;
    static inline int adOnOffLevelUp = 1;

    // Takes the named spec options (key -> text). An absent, empty or unreadable option keeps
    // the current value, so a bad table never leaves the countdown without a speed.
    static void ApplySpecOptions(const std::map<std::string, std::string>& options);
};
