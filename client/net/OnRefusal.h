#pragma once

// What a caller does with an answer whose `code` is not 0.
enum class OnRefusal {
    OpenDisconnectedPopup,  // most commands that change the player's belongings
    StopSilently,           // the social row actions and the daily-bingo commands
    NotChecked,             // the lobby state inside the sign-in chain
};
