#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A product as the store sells it.
struct StoreProduct {
    std::string id;
    std::string title;
    std::string price;         // the local price as decimal text, such as "0.99"
    std::string currencyCode;  // ISO 4217
};

// A purchase the store completed. It stays unfinished, and is delivered again after each
// initialisation, until the game finishes it.
struct StorePurchase {
    std::string transactionId;
    std::string productId;
    std::string receipt;
    std::string price;
    std::string currencyCode;
};

enum class StoreFailure { PurchasingUnavailable, ProductUnavailable, Cancelled, PaymentDeclined };
const char* StoreFailureName(StoreFailure failure);

// The platform's purchasing service. It reports through the handlers, which the game sets
// once; a handler may run inside Purchase or later, always on the frame loop.
class AppStore {
public:
    struct Handlers {
        std::function<void(const StorePurchase&)> purchased;
        std::function<void(const std::string& productId, StoreFailure)> failed;
    };

    virtual ~AppStore() = default;
    // Registers the products; the first call also delivers the unfinished purchases again.
    virtual void Initialize(std::vector<StoreProduct> products) = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::optional<StoreProduct> Product(const std::string& productId) const = 0;
    // False when it cannot start: not initialised, an unknown product, or one already being bought.
    virtual bool Purchase(const std::string& productId) = 0;
    // The game has what the purchase gave; the store forgets it.
    virtual void Finish(const std::string& transactionId) = 0;
    virtual std::vector<StorePurchase> Unfinished() const = 0;

    Handlers handlers;
};

}  // namespace platform
