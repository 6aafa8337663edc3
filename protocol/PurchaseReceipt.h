#pragma once
// A store receipt: "<payload>.<mac>", both base64url without padding. The payload is the JSON
// object {"receipt_id": …, "product_id": …}; the mac is crypto_auth (HMAC-SHA512-256) of the
// payload text under a key derived from the receipt-key setting (BLAKE2b-256 of its text),
// which the sandbox store shares with the server.
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

struct PurchaseReceipt {
    std::string receiptId;  // the store's id of this one purchase: credited once
    std::string productId;

    // The receipt when the mac matches and the payload reads; none otherwise.
    static std::optional<PurchaseReceipt> Verify(std::string_view receipt, std::string_view key);
    // What the sandbox store does; also used by the tests and the benchmark.
    std::string Sign(std::string_view key) const;
};

}  // namespace protocol
