#pragma once

// The store this build is made for.
enum class StoreMarket { Unknown = 0, GooglePlay = 1, AppStore = 2, AmazonStore = 3, OneStore = 4 };

// Fixed settings of the build.
struct GlobalSetting {
    static constexpr int FPS = 50;
    static constexpr StoreMarket storeMarket = StoreMarket::GooglePlay;

    // The platform name the analytics events carry.
    static constexpr const char* PlatformName(StoreMarket market) {
        switch (market) {
            case StoreMarket::GooglePlay: return "Mobile Android";
            case StoreMarket::AppStore: return "Mobile iOS";
            case StoreMarket::AmazonStore: return "Mobile Amazon";
            case StoreMarket::OneStore: return "Mobile OneStore";
            case StoreMarket::Unknown: break;
        }
        return "N/A";
    }
};
