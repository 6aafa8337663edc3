/*
 * Sells products without a real payment: a callback asks the player, the mode at the moment of the
 * answer decides what follows, and Paid signs a receipt and hands the purchase to
 * handlers.purchased. A product id sits in _asking while its question is open and in _deferred
 * until Approve. A paid purchase stays in _unfinished, saved through the keeping callbacks, until
 * Finish gets its transaction id. Initialize has to run first, since Purchase returns false before
 * it.
 */
#include "platform/SandboxStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/Sodium.h"
#include "protocol/PurchaseReceipt.h"

namespace platform {
namespace {

// A store's transaction id: unique, so each purchase is credited once.
std::string NewTransactionId() {
    EnsureSodium();
    unsigned char bytes[16];
    // Sixteen random bytes become 32 hex digits; the buffer has a 33rd place for the terminating
    // null. With its prefix the id is 40 characters long.
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string("sandbox-") + hex;
}

void Remove(std::vector<std::string>& list, const std::string& value) {
    if (auto at = std::find(list.begin(), list.end(), value); at != list.end()) list.erase(at);
}

}  // namespace

const char* StoreFailureName(StoreFailure failure) {
    switch (failure) {
        case StoreFailure::PurchasingUnavailable: return "purchasing unavailable";
        case StoreFailure::ProductUnavailable: return "product unavailable";
        case StoreFailure::Cancelled: return "cancelled";
        case StoreFailure::PaymentDeclined: return "payment declined";
    }
    return "unknown";
}

SandboxStore::SandboxStore(Confirm confirm, Keeping keeping, KeySource receiptKey, Mode mode)
    : _confirm(std::move(confirm)), _keeping(std::move(keeping)), _receiptKey(std::move(receiptKey)), _mode(mode) {}

std::optional<SandboxStore::Mode> SandboxStore::ParseMode(const std::string& text) {
    if (text == "normal") return Mode::Normal;
    if (text == "deferred") return Mode::Deferred;
    if (text == "failing") return Mode::Failing;
    return std::nullopt;
}

std::optional<std::string> SandboxStore::ReadKeyFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // Without a newline find gives npos and the whole text is taken. A first line of "abc", a
    // space and "\r\n" ends up as "abc", so Windows line ends do not change the key.
    std::string key = text.substr(0, text.find('\n'));
    // Wipes the whole file text from memory; the copy in key lives on for the caller.
    sodium_memzero(text.data(), text.size());
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    if (key.empty()) return std::nullopt;
    return key;
}

void SandboxStore::Initialize(std::vector<StoreProduct> products) {
    _products = std::move(products);
    // A later call only replaces the catalogue; loading again would hand the same purchases to the
    // handler twice.
    if (_initialized) return;
    // Set before the redelivery below, so a handler may already start a new purchase.
    _initialized = true;
    Load();
    // What was bought and never finished comes back, as a real store delivers it again.
    const auto redelivered = _unfinished;  // a handler may finish one meanwhile
    for (const auto& purchase : redelivered)
        if (handlers.purchased) handlers.purchased(purchase);
}

std::optional<StoreProduct> SandboxStore::Product(const std::string& productId) const {
    for (const auto& product : _products)
        if (product.id == productId) return product;
    return std::nullopt;
}

// Covers an open question and a wait for approval. A purchase that is paid but not finished does
// not count, so the product can be bought again.
bool SandboxStore::IsBusy(const std::string& productId) const {
    return std::count(_asking.begin(), _asking.end(), productId) +
               std::count(_deferred.begin(), _deferred.end(), productId) >
           0;
}

bool SandboxStore::Purchase(const std::string& productId) {
    auto product = Product(productId);
    if (!_initialized || !product || IsBusy(productId)) return false;
    // Entered before the question is asked, so that an answer given at once, inside _confirm,
    // finds the entry to remove.
    _asking.push_back(productId);
    // The product is captured by value, because the answer may come after this call has returned
    // or the catalogue was replaced. The store itself is captured by pointer and must outlive the
    // question.
    _confirm(*product, [this, product = *product](bool buy) {
        Remove(_asking, product.id);
        if (!buy) {
            if (handlers.failed) handlers.failed(product.id, StoreFailure::Cancelled);
        } else if (_mode == Mode::Failing) {
            if (handlers.failed) handlers.failed(product.id, StoreFailure::PaymentDeclined);
        } else if (_mode == Mode::Deferred) {
            _deferred.push_back(product.id);
        } else {
            Paid(product);
        }
    });
    return true;
}

bool SandboxStore::Approve(const std::string& productId) {
    if (std::find(_deferred.begin(), _deferred.end(), productId) == _deferred.end()) return false;
    // Removed before Paid runs, so a handler called from there no longer finds the product busy.
    Remove(_deferred, productId);
    if (auto product = Product(productId)) Paid(*product);
    return true;
}

// The receipt is made only now, with the key of the server as it is at this moment.
void SandboxStore::Paid(const StoreProduct& product) {
    auto key = _receiptKey ? _receiptKey() : std::nullopt;
    if (!key) {
        spdlog::warn("sandbox store: no receipt key for the server played against; {} is not sold", product.id);
        if (handlers.failed) handlers.failed(product.id, StoreFailure::PurchasingUnavailable);
        return;
    }
    StorePurchase purchase{NewTransactionId(), product.id, "", product.price, product.currencyCode};
    purchase.receipt = protocol::PurchaseReceipt{purchase.transactionId, product.id}.Sign(*key);
    // The key is needed for the one signature only, so this copy is wiped straight after it.
    sodium_memzero(key->data(), key->size());
    _unfinished.push_back(purchase);
    // Saved before the handler hears of it, so a crash during delivery leaves the purchase to be
    // redelivered. The handler gets the local copy, which stays valid if it calls Finish.
    Save();
    if (handlers.purchased) handlers.purchased(purchase);
}

void SandboxStore::Finish(const std::string& transactionId) {
    auto at = std::find_if(_unfinished.begin(), _unfinished.end(),
                           [&](const StorePurchase& p) { return p.transactionId == transactionId; });
    if (at == _unfinished.end()) return;
    _unfinished.erase(at);
    Save();
}

void SandboxStore::Load() {
    _unfinished.clear();
    auto text = _keeping.load ? _keeping.load() : std::nullopt;
    if (!text) return;
    // With exceptions off, broken text gives a discarded value, which is not an array and so takes
    // the warning path.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) {
        spdlog::warn("sandbox store: the kept purchases do not read; starting with none");
        return;
    }
    for (const auto& item : json) {
        if (!item.is_object()) continue;
        StorePurchase p{item.value("transaction_id", ""), item.value("product_id", ""), item.value("receipt", ""),
                        item.value("price", ""), item.value("currency_code", "")};
        // Both ids are required: Finish looks a purchase up by the first, and the second says what
        // was bought.
        if (!p.transactionId.empty() && !p.productId.empty()) _unfinished.push_back(std::move(p));
    }
}

void SandboxStore::Save() const {
    if (!_keeping.save) return;
    auto json = nlohmann::json::array();
    for (const auto& p : _unfinished)
        json.push_back({{"transaction_id", p.transactionId},
                        {"product_id", p.productId},
                        {"receipt", p.receipt},
                        {"price", p.price},
                        {"currency_code", p.currencyCode}});
    _keeping.save(json.dump());
}

}  // namespace platform
