#pragma once
// The picture shown for a player's social id: a symmetric pattern of blocks in colours taken
// from a hash of the id, so the same id always looks the same and says nothing of the account.
#include <string>
#include <string_view>

namespace server {

inline constexpr int kAvatarSide = 128;

// The PNG file of the picture for `id` (any text; the route accepts only safe ids).
std::string AvatarPng(std::string_view id);

}  // namespace server
