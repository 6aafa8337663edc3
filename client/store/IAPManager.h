#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/store/StoreProductType.h"
#include "client/ui/SceneSingleton.h"
#include "platform/AppStore.h"
#include "protocol/LobbyRecords.h"

// The store front: registers the game's products with the installed store, starts purchases,
// and hands each completed purchase to the server, which decides what it is worth. A purchase
// stays unfinished at the store until the server has credited it (code 0, or 7 for one credited
// before), so one whose report was lost is reported again after the next sign-in; the server
// credits each receipt once. Each purchase keeps its own callbacks, and its kind follows from
// its product, so purchases running side by side never take each other's.
class IAPManager final : public SceneSingleton<IAPManager> {
public:
    using Success = std::function<void(const platform::StorePurchase&)>;
    using Fail = std::function<void(platform::StoreFailure)>;

    // The store is the app's, installed before the first scene.
    static void Install(platform::AppStore* store) { _store = store; }
    static platform::AppStore* Store() { return _store; }

    // The store product ids by StoreProductType, from the shop tables (what the server sells).
    std::vector<std::string> productIds;

    // False, doing nothing, when the store cannot start it (not ready, unknown product, or a
    // purchase of this product already under way).
    bool BuyProduct(const std::string& productId, Success success, Fail fail);
    bool BuyProduct(StoreProductType productType, Success success, Fail fail);
    std::string GetProductByIndex(int index) const;
    std::optional<platform::StoreProduct> GetProduct(const std::string& id) const;
    // The purchase kind sent to the server: 1 coins, 2 the starter pack, 3 a power pack; 0 unknown.
    static int KindOf(const std::string& productId);

    void ProcessPurchase(const platform::StorePurchase& purchase);
    void OnPurchaseFailed(const std::string& productId, platform::StoreFailure reason);
    // A credited purchase: the player's new state and what it gave, shown in the reward popup.
    void NetworkProcess(const ResPacketSetUserPayment& res);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Callbacks {
        Success success;
        Fail fail;
    };
    void RegisterProducts();
    // `fresh`: the purchase just made, whose refusal is shown; a report again after sign-in
    // that is refused stays quiet and waits for the next one.
    void Report(const platform::StorePurchase& purchase, bool fresh);
    void ReportUnfinished();

    std::map<std::string, Callbacks> _buying;  // by product id
    static inline platform::AppStore* _store = nullptr;
};
