/*
 * Replaces the match's tuning defaults with values read from text options. ApplySpecOptions pairs
 * each key with its field, and the two readers look the text up through Find and write only when
 * the whole text is a number. The fields are static, so an applied value lasts for the process: a
 * later table that lacks the key does not bring the default back.
 */
#include "client/match/GameDefines.h"

#include <charconv>
#include <cstdlib>

namespace {

// The result points into the map, so it is valid only while the entry stays there unchanged.
const std::string* Find(const std::map<std::string, std::string>& options, const char* key) {
    auto it = options.find(key);
    if (it == options.end() || it->second.empty()) return nullptr;
    return &it->second;
}

void ReadFloat(const std::map<std::string, std::string>& options, const char* key, float& field) {
    const std::string* text = Find(options, key);
    if (!text) return;
    char* end = nullptr;
    float value = std::strtof(text->c_str(), &end);
    // strtof stops at the first character it can't use, so the end must be the terminator: "2.2"
    // is taken, while "2.2x" leaves the field as it was.
    if (end != text->c_str() && *end == '\0') field = value;
}

void ReadInt(const std::map<std::string, std::string>& options, const char* key, int& field) {
    const std::string* text = Find(options, key);
    if (!text) return;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars skips no leading space and takes no plus sign, so " 1" and "+1" are refused along
    // with "1x". A number too large for int sets ec and is refused too.
    if (ec == std::errc() && ptr == text->data() + text->size()) field = value;
}

}  // namespace

void GameDefines::ApplySpecOptions(const std::map<std::string, std::string>& options) {
    ReadFloat(options, "BINGO_LEFT_DOWN_SPEED_STEP_1", bingoLeftDownSpeedStep1);
    ReadFloat(options, "BINGO_LEFT_DOWN_SPEED_STEP_2", bingoLeftDownSpeedStep2);
    ReadFloat(options, "BINGO_LEFT_DOWN_SPEED_STEP_3", bingoLeftDownSpeedStep3);
    ReadFloat(options, "BINGO_LEFT_DOWN_SPEED_STEP_1_RANGE", bingoLeftDownSpeedStep1Range);
    ReadFloat(options, "BINGO_LEFT_DOWN_SPEED_STEP_2_RANGE", bingoLeftDownSpeedStep2Range);
    ReadFloat(options, "BINGO_LEFT_DOWN_SPEED_STEP_3_RANGE", bingoLeftDownSpeedStep3Range);
    ReadFloat(options, "BINGO_LEFT_DOWN_START_RATIO_STEP_2", bingoLeftDownStartRatioStep2);
    ReadFloat(options, "BINGO_LEFT_DOWN_START_RATIO_STEP_3", bingoLeftDownStartRatioStep3);
    ReadFloat(options, "BINGO_LEFT_DOWN_START_RATIO_STEP_2_RANGE", bingoLeftDownStartRatioStep2Range);
    ReadFloat(options, "BINGO_LEFT_DOWN_START_RATIO_STEP_3_RANGE", bingoLeftDownStartRatioStep3Range);
    ReadInt(options, "AD_ON_OFF_INGAME_TO_LOBBY", adOnOffIngameToLobby);
    ReadInt(options, "AD_ON_OFF_LEVEL_UP", adOnOffLevelUp);
}
