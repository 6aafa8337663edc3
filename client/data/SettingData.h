#pragma once
#include "protocol/WireFields.h"

// The sound switches: music, effects and spoken calls play only while their switch is on.
struct SettingData {
    bool isSFXOn = true;
    bool isMusicOn = true;
    bool isVoiceOn = true;
    WIRE_FIELDS(isSFXOn, isMusicOn, isVoiceOn)
};
