/*
 * Connects the installed store with the game server: the shop tables supply the products, the
 * store takes the payment, and the server credits it. Both BuyProduct overloads lead to one
 * pending entry in _buying, which ProcessPurchase or OnPurchaseFailed removes before running its
 * callback. A completed purchase is reported at once when a sign-in token exists, otherwise by
 * ReportUnfinished on the next SignedIn event. Only the server's answer, handled in Report,
 * finishes a purchase at the store. Start must have run for the store's answers to arrive here.
 */
#include "client/store/IAPManager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetworkManager.h"
#include "client/result/RewardPopups.h"
#include "client/store/PriceText.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "protocol/WireNumbers.h"

namespace {

constexpr int serverAlreadyDone = 7;
constexpr int starterPackSid = 1;

// A run without the game's services (tests of single screens) has no server to report to.
NetworkManager* Network() {
    try {
        // A missing manager shows as std::logic_error; turning it into null lets callers test a
        // pointer instead of catching.
        return &NetworkManager::Instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Null when there is no table manager; KindOf then answers 0 and RegisterProducts gives the store
// an empty list.
SpecDataManager* Spec() {
    try {
        return &SpecDataManager::Instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

void HideLoading() {
    if (auto* ui = UIManager::Registered()) ui->HideLoading();
}

}  // namespace

// Coin rows are searched before packs, so an id present in both tables counts as coins. Among the
// packs only the row with sid 1 is the starter pack; a pack with sid 4, say, is a power pack.
int IAPManager::KindOf(const std::string& productId) {
    auto* spec = Spec();
    if (!spec || productId.empty()) return 0;
    for (const auto& row : spec->data.specShopCoin)
        if (row.product_id == productId) return protocol::PurchaseType::Coins;
    for (const auto& row : spec->data.specStarterPack)
        if (row.product_id == productId)
            return row.sid == starterPackSid ? protocol::PurchaseType::StarterPack : protocol::PurchaseType::PowerPack;
    return 0;
}

void IAPManager::Start() {
    if (!_store) {
        spdlog::error("IAPManager: no store installed; nothing can be bought");
        return;
    }
    // Filled by position: the first handler takes completed purchases, the second failures. Both
    // capture this, so OnDestroy has to clear them before the manager goes away, as the static
    // store pointer outlives it.
    _store->handlers = {
        [this](const platform::StorePurchase& purchase) { ProcessPurchase(purchase); },
        [this](const std::string& productId, platform::StoreFailure reason) { OnPurchaseFailed(productId, reason); },
    };
    // Subscribed before the products are registered. The key "iap" must match the one OnDestroy
    // unsubscribes with.
    if (auto* net = Network())
        net->SignedIn.Subscribe(this, "iap", [this](NetworkManager&, const SignedInArgs&) { ReportUnfinished(); });
    RegisterProducts();
}

void IAPManager::OnDestroy() {
    if (_store) _store->handlers = {};
    if (auto* net = Network()) net->SignedIn.Unsubscribe(this, "iap");
}

// The ids and prices come from the shop tables, which may arrive after start-up: registered
// again before each purchase.
void IAPManager::RegisterProducts() {
    // Starts from empty slots each time, so a row that left the tables leaves no stale id behind.
    productIds.assign(storeProductCount, "");
    std::vector<platform::StoreProduct> products;
    if (auto* spec = Spec()) {
        for (const auto& row : spec->data.specShopCoin) {
            // Coin sid 1 takes slot 0, sid 2 slot 1, and so on. The upper bound keeps a high coin
            // sid out of the slots that belong to the packs; such a row is still sold by its id,
            // only without a slot.
            if (row.sid >= 1 && row.sid <= storeCoinProductCount) productIds[row.sid - 1] = row.product_id;
            products.push_back({row.product_id, std::to_string(row.coin) + " Coins", PriceText(row.price), "USD"});
        }
        for (const auto& row : spec->data.specStarterPack) {
            // Packs follow the coins: pack sid 1 lands at index storeCoinProductCount, the first
            // slot after the last coin product.
            const int index = storeCoinProductCount + row.sid - 1;
            if (row.sid >= 1 && index < storeProductCount) productIds[index] = row.product_id;
            products.push_back({row.product_id, row.name, PriceText(row.price), "USD"});
        }
    }
    for (const auto& id : productIds)
        if (!id.empty()) spdlog::debug(">>> {}", id);
    if (_store) _store->Initialize(std::move(products));
}

bool IAPManager::BuyProduct(const std::string& productId, Success success, Fail fail) {
    if (!_store) return false;
    RegisterProducts();
    // Tested after RegisterProducts, because that is what initializes the store. One pending
    // purchase per product is the rule: a second entry would overwrite the callbacks of the first.
    if (!_store->IsInitialized() || _buying.count(productId)) return false;
    // Kept before asking: the store may answer inside Purchase.
    _buying[productId] = {std::move(success), std::move(fail)};
    if (_store->Purchase(productId)) return true;
    // The store did not start the purchase, so the entry goes, or the product would count as under
    // way and every later attempt would be turned down. Erasing by key does no harm if a handler
    // already removed it.
    _buying.erase(productId);
    return false;
}

bool IAPManager::BuyProduct(StoreProductType productType, Success success, Fail fail) {
    // Needed before the lookup, since productIds is empty until the first registration and may
    // predate the tables.
    RegisterProducts();
    const std::string id = GetProductByIndex(static_cast<int>(productType));
    if (id.empty()) return false;
    return BuyProduct(id, std::move(success), std::move(fail));
}

// An empty string stands for both an index out of range and a slot no table row filled, so callers
// test for empty only.
std::string IAPManager::GetProductByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(productIds.size())) return "";
    return productIds[static_cast<std::size_t>(index)];
}

std::optional<platform::StoreProduct> IAPManager::GetProduct(const std::string& id) const {
    if (!_store || !_store->IsInitialized()) return std::nullopt;
    return _store->Product(id);
}

void IAPManager::ProcessPurchase(const platform::StorePurchase& purchase) {
    spdlog::info("Purchase OK: {} (transaction {})", purchase.productId, purchase.transactionId);
    auto found = _buying.find(purchase.productId);
    // Fresh means someone in this run is waiting for the purchase. One the store delivers without
    // a pending entry is not fresh: it runs no callback and is reported without a loading screen.
    const bool fresh = found != _buying.end();
    if (fresh) {
        // Moved out and erased before the call, so the callback may start another purchase of the
        // same product and no iterator is used after the map could have changed.
        Callbacks callbacks = std::move(found->second);
        _buying.erase(found);
        if (callbacks.success) callbacks.success(purchase);
    }
    auto* net = Network();
    // Without a token nothing is sent and the purchase stays unfinished at the store, where
    // ReportUnfinished finds it after sign-in.
    if (net && net->HasToken())
        Report(purchase, fresh);
    else
        spdlog::info("purchase {} waits for a sign-in to be reported", purchase.transactionId);
}

void IAPManager::OnPurchaseFailed(const std::string& productId, platform::StoreFailure reason) {
    spdlog::info("Purchase failed: {}, {}", productId, platform::StoreFailureName(reason));
    auto found = _buying.find(productId);
    // A failure nobody is waiting for ends here, so it opens no message either.
    if (found == _buying.end()) return;
    Callbacks callbacks = std::move(found->second);
    _buying.erase(found);
    if (callbacks.fail) callbacks.fail(reason);
    // The player chose to cancel, or was charged nothing: say why when it was not their choice.
    if (reason == platform::StoreFailure::PurchasingUnavailable || reason == platform::StoreFailure::PaymentDeclined) {
        auto* popups = PopupManager::Registered();
        auto* popup = popups ? dynamic_cast<PopupCommonMessage*>(popups->Open(PopupType::PopupCommonMessage)) : nullptr;
        if (popup)
            popup->SetPopup("Store", reason == platform::StoreFailure::PaymentDeclined
                                         ? "The payment was declined. Nothing was charged."
                                         : "Purchases are not available with this server. Nothing was charged.");
    }
}

void IAPManager::ReportUnfinished() {
    if (!_store) return;
    for (const auto& purchase : _store->Unfinished()) {
        spdlog::info("reporting purchase {} again after sign-in", purchase.transactionId);
        // Not fresh, so a refusal shows nothing and the purchase waits for another sign-in.
        Report(purchase, false);
    }
}

void IAPManager::Report(const platform::StorePurchase& purchase, bool fresh) {
    if (fresh)
        if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    // The answer may come after the manager is destroyed. The handle then gives null, the purchase
    // is left unfinished, and a later sign-in reports it again.
    engine::Handle<IAPManager> self(this);
    NetRequestSetUserPayment::Request(purchase.productId, KindOf(purchase.productId), purchase.price,
                                      purchase.currencyCode, purchase.receipt,
                                      [self, id = purchase.transactionId, fresh](const ResPacketSetUserPayment& res) {
                                          auto* manager = self.Get();
                                          if (!manager) return;
                                          // Both codes mean the server has credited the receipt,
                                          // so the store may let go of the purchase. With 0 the
                                          // rewards are shown; with 7 they were given earlier, and
                                          // showing them again would mislead the player.
                                          if (res.code == 0 || res.code == serverAlreadyDone) {
                                              if (_store) _store->Finish(id);
                                              if (res.code == 0) {
                                                  manager->NetworkProcess(res);
                                                  return;
                                              }
                                              spdlog::info("purchase {} was credited before", id);
                                              HideLoading();
                                              return;
                                          }
                                          HideLoading();
                                          spdlog::warn("purchase {} refused with code {}; kept for the next sign-in",
                                                       id, res.code);
                                          if (fresh) NetRequestSetUserPayment::Refused(res);
                                      });
}

void IAPManager::NetworkProcess(const ResPacketSetUserPayment& res) {
    // Comes before every exit, since Report leaves hiding the loading screen to this method when
    // the code is 0.
    HideLoading();
    if (NetRequestSetUserPayment::Refused(res)) return;
    // The player's state is replaced before the popup opens, so whatever reads it from then on
    // sees the credited purchase.
    PlayerDataManager::Instance().SetDataByPacketUserDataInfo(res.data.user);
    if (auto* events = AppEventManager::Installed())
        events->SendAppEventRewards(res.data.reward_list, ItemEarnedBy::Package_Product);
    OpenRewardList(res.data.reward_list, RewardPopupType::PurchaseSuccess);
}
