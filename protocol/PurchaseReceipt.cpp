/*
 * Turns a purchase receipt into signed text and such text back into a receipt. Sign encodes the
 * JSON and computes the mac over the encoded text; Verify checks the mac over that same text
 * before decoding or parsing the payload, and gives none at the first check that fails.
 */
#include "protocol/PurchaseReceipt.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace protocol {
namespace {

constexpr std::size_t kMaxReceipt = 4096;
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// Hashes key text of any length to the exact size crypto_auth takes, and wipes the bytes on
// destruction.
struct Key {
    unsigned char bytes[crypto_auth_KEYBYTES];
    explicit Key(std::string_view text) {
        crypto_generichash(bytes, sizeof bytes, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                           nullptr, 0);
    }
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

std::string Encode(const unsigned char* data, std::size_t size) {
    std::string out(sodium_base64_ENCODED_LEN(size, kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, kVariant);
    // The encoded length counts a closing NUL, cut off here: 32 bytes take 44 places and leave 43
    // characters.
    out.resize(out.find('\0'));
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out(text.size(), '\0');
    std::size_t size = 0;
    // With no end pointer given, one character outside the alphabet fails the whole decode, so a
    // second dot in a receipt does too.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &size, nullptr, kVariant) != 0)
        return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace

std::optional<PurchaseReceipt> PurchaseReceipt::Verify(std::string_view receipt, std::string_view key) {
    if (key.empty() || receipt.size() > kMaxReceipt) return std::nullopt;
    auto dot = receipt.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view payload = receipt.substr(0, dot);
    auto mac = Decode(receipt.substr(dot + 1));
    // crypto_auth_verify reads a fixed number of bytes, so a shorter mac must be stopped here.
    if (!mac || mac->size() != crypto_auth_BYTES) return std::nullopt;
    Key k(key);
    if (crypto_auth_verify(reinterpret_cast<const unsigned char*>(mac->data()),
                           reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), k.bytes) != 0)
        return std::nullopt;
    auto text = Decode(payload);
    if (!text) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which is_object() then refuses.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto id = json.find("receipt_id");
    auto product = json.find("product_id");
    if (id == json.end() || product == json.end() || !id->is_string() || !product->is_string()) return std::nullopt;
    PurchaseReceipt out{id->get<std::string>(), product->get<std::string>()};
    if (out.receiptId.empty() || out.receiptId.size() > 256) return std::nullopt;
    return out;
}

// dump throws when an id is not valid UTF-8.
std::string PurchaseReceipt::Sign(std::string_view key) const {
    std::string text = nlohmann::json{{"receipt_id", receiptId}, {"product_id", productId}}.dump();
    std::string payload = Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char mac[crypto_auth_BYTES];
    Key k(key);
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), k.bytes);
    return payload + "." + Encode(mac, sizeof mac);
}

}  // namespace protocol
