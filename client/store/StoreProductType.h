#pragma once

// A store product's place in the game's product list: the six coin packages, then the starter
// pack and the six power packs, in the order of their rows in the shop tables.
enum class StoreProductType : int {
    None = -1,
    Coin59 = 0,
    Coin99,
    Coin199,
    Coin299,
    Coin599,
    Coin999,
    StarterPack,
    PowerPack10,
    PowerPack15,
    PowerPack50,
    PowerPack80,
    PowerPack100,
    PowerPack300,
};
inline constexpr int storeProductCount = 13;
inline constexpr int storeCoinProductCount = 6;
