#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppStore.h"

namespace platform {

// Our own store: the player confirms a purchase in a dialog, and the receipt is signed with the
// receipt key of the server the game plays against, which checks it. Without a key (a server
// of someone else's) every purchase fails as unavailable. Unfinished purchases are kept through
// `keeping`, so a purchase the server never heard of survives a restart. A deferred store waits
// for approval before completing (as a purchase awaiting a parent's consent); a failing one
// declines every payment.
class SandboxStore final : public AppStore {
public:
    enum class Mode { Normal, Deferred, Failing };
    using Confirm = std::function<void(const StoreProduct&, std::function<void(bool buy)>)>;
    using KeySource = std::function<std::optional<std::string>()>;
    struct Keeping {
        std::function<std::optional<std::string>()> load;
        std::function<void(const std::string&)> save;
    };

    SandboxStore(Confirm confirm, Keeping keeping, KeySource receiptKey, Mode mode = Mode::Normal);

    void Initialize(std::vector<StoreProduct> products) override;
    bool IsInitialized() const override { return _initialized; }
    std::optional<StoreProduct> Product(const std::string& productId) const override;
    bool Purchase(const std::string& productId) override;
    void Finish(const std::string& transactionId) override;
    std::vector<StorePurchase> Unfinished() const override { return _unfinished; }

    void SetMode(Mode mode) { _mode = mode; }
    // Deferred mode: completes the purchase of `productId` that waits for approval; false when none waits.
    bool Approve(const std::string& productId);
    bool IsBusy(const std::string& productId) const;

    // The first line of a key file as a server keeps it; none when it cannot be read.
    static std::optional<std::string> ReadKeyFile(const std::filesystem::path& path);
    static std::optional<Mode> ParseMode(const std::string& text);

private:
    void Paid(const StoreProduct& product);
    void Load();
    void Save() const;

    Confirm _confirm;
    Keeping _keeping;
    KeySource _receiptKey;
    Mode _mode;
    bool _initialized = false;
    std::vector<StoreProduct> _products;
    std::vector<std::string> _asking;    // products whose dialog is up
    std::vector<std::string> _deferred;  // products paid for, waiting for approval
    std::vector<StorePurchase> _unfinished;
};

}  // namespace platform
