#pragma once
// Answer codes: 0 success, anything else a refusal the client handles as its screen says.
#include <string>

namespace server {

enum class Code : int {
    Ok = 0,
    BadRequest = 1,    // not JSON, wrong member types, values out of range
    Unauthorized = 2,  // token missing, unknown, forged or expired
    UnknownPlayer = 3,
    RateLimited = 4,
    UnknownCommand = 5,
    NotAllowed = 6,   // the rules refuse it now (not enough coins, already done today, …)
    AlreadyDone = 7,  // a receipt or a match credited before
    BadReceipt = 8,
    ServerError = 9,
    TooLarge = 10,
    NotConfigured = 11,  // the feature needs a setting the operator did not give
    WrongPassword = 12,
    NotFound = 13,      // a message, table or product that does not exist
    UnknownEvent = 14,  // an analytics event whose name or parameter keys the server does not know
};

// The whole body of a refusal: {"code":N}.
inline std::string RefusalBody(Code code) {
    return std::string(R"({"code":)").append(std::to_string(static_cast<int>(code))).append("}");
}

}  // namespace server
