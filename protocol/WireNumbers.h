#pragma once
// The numbers both ends put in the int members of the wire records, named once for both.
#include <cstdint>

// Power-up kinds: `item_idx`, `item_index_list` and the `reward_index` of a power-up reward.
// Puzzle and Exp are placed on cells by the match itself and never travel as items.
enum class ItemType : std::int32_t {
    None = 0,
    FreeDaub = 1,
    DoubleDaub = 2,
    Chest = 3,
    DoubleXP = 4,
    DoubleCoin = 5,
    InstantWin = 6,
    MoneySquare = 7,
    MAX = 8,
    Puzzle = 100,
    Exp = 101,
};

// The 13 patterns of a card as `bingo_line_array` codes.
enum class BingoLineRowType : std::int32_t {
    BINGO_LINE_ROW_0 = 1,
    BINGO_LINE_ROW_1 = 2,
    BINGO_LINE_ROW_2 = 3,
    BINGO_LINE_ROW_3 = 4,
    BINGO_LINE_ROW_4 = 5,
    BINGO_LINE_COLUMN_0 = 6,
    BINGO_LINE_COLUMN_1 = 7,
    BINGO_LINE_COLUMN_2 = 8,
    BINGO_LINE_COLUMN_3 = 9,
    BINGO_LINE_COLUMN_4 = 10,
    BINGO_LINE_UP_LEFT = 11,   // from the upper left cell to the lower right
    BINGO_LINE_UP_RIGHT = 12,  // from the upper right cell to the lower left
    BINGO_LINE_CORNER = 13,    // the four corners
};

namespace protocol {

// The int a wire member carries for an ItemType or BingoLineRowType.
template <class Kind>
constexpr int Wire(Kind kind) {
    return static_cast<int>(kind);
}

// The kinds below are the plain ints of their members, so they compare and switch as ints.

// `reward_type` of a reward triple.
namespace RewardType {
enum : int { PowerUp = 1, Coin = 2, Exp = 3, Ball = 4 };
}

// `social_type` of a sign-in.
namespace SocialType {
enum : int { Guest = 1, Social = 2 };
}

// `spin_type` of a spin and of a wheel row; the lobby's own wheel numbers are one lower.
namespace SpinKind {
enum : int { Free = 1, Coin = 2, Video = 3 };
}

// `type` of a message in the message box.
namespace MessageType {
enum : int { FriendRequest = 1, Notice = 2, BallRequest = 3 };
}

// `type` of what accepting a message made.
namespace AcceptResult {
enum : int { MadeFriends = 1, GaveBall = 2 };
}

// `type` of a store purchase, and `ret` of one credited.
namespace PurchaseType {
enum : int { Coins = 1, StarterPack = 2, PowerPack = 3 };
}
inline constexpr int kPurchaseCredited = 1;

// `type` of a video reward: where the video was watched.
namespace VideoPlace {
enum : int { PowerUpOffer = 1, CoinShop = 3, PowerUpShop = 4, DailyBingoBalls = 6 };
}

}  // namespace protocol
