#pragma once

// How a catalogue row is paid for.
enum class PurcheaseType { Ads = 0, IAP = 1, Coin = 2 };

// Which art and tab a catalogue row belongs to.
enum class ProductSpriteType { Coin = 0, PowerUp = 1 };

// One shop catalogue row.
struct ProductData {
    static constexpr int noStoreProduct = -1;

    int amount = 0;
    float price = 0;  // dollars for store rows, coins for coin rows, 0 for the video row
    PurcheaseType purcheaseType = PurcheaseType::Ads;
    ProductSpriteType spriteType = ProductSpriteType::Coin;
    int storeProduct = noStoreProduct;  // the store product's index; -1 for the video row
    int sid = 0;
};
