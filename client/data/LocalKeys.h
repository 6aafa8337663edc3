#pragma once

// Every preference key the game itself reads or writes. The first five go through the
// obscured store; "IS_RATED" through the plain one.
namespace LocalKeys {
inline constexpr const char* SpecData = "SpecData";
inline constexpr const char* UserData = "UserData";
inline constexpr const char* SettingData = "SettingData";
inline constexpr const char* GameInfoData = "GameInfoData";
inline constexpr const char* StorePurchases = "StorePurchases";  // the sandbox store's unfinished purchases
inline constexpr const char* IsRated = "IS_RATED";
}  // namespace LocalKeys
