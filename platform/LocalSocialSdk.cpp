/*
 * Signs a player in by name alone: Login cleans the dialog's answer, holds it in _name and writes
 * it to the preferences, from which the constructor restores it. An empty _name means signed out,
 * which UserId and QueryProfile test first and Proof learns from an empty id. The id is worked out
 * afresh from _deviceId and _name, while the proof is random and has to be stored.
 */
#include "platform/LocalSocialSdk.h"

#include <spdlog/spdlog.h>

#include "platform/Sodium.h"
#include "protocol/AvatarPath.h"

namespace platform {
namespace {

constexpr const char* currentKey = "SocialAccount";

}  // namespace

LocalSocialSdk::LocalSocialSdk(std::filesystem::path dir, std::string deviceId, NameAsker askName)
    : _prefs(std::move(dir)), _deviceId(std::move(deviceId)), _askName(std::move(askName)) {
    // Cleaned again on the way in, so the empty record LogOut leaves, or one over the length
    // limit, starts signed out.
    if (auto kept = _prefs.Read(currentKey)) _name = CleanName(*kept);
}

std::string LocalSocialSdk::CleanName(const std::string& name) {
    std::string out;
    bool space = false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) continue;  // no control characters in a shown name
        if (c == ' ') {
            // A space is only noted here and written before the next kept character, so those at
            // either end vanish: "  Al   Bo " becomes "Al Bo".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c);
    }
    return out.size() > maxNameBytes ? std::string() : out;
}

void LocalSocialSdk::Login(std::function<void(const SocialLoginResult&)> done) {
    // The answer uses this object, so it must outlive the open dialog.
    _askName([this, done = std::move(done)](std::optional<std::string> given) {
        if (!given) {
            done({{}, true});
            return;
        }
        std::string name = CleanName(*given);
        if (name.empty()) {
            done({"a name of 1 to " + std::to_string(maxNameBytes) + " characters is needed", false});
            return;
        }
        _name = name;
        // A failed write does not undo the sign-in, which then lasts for this run only.
        if (auto kept = _prefs.Write(currentKey, _name); !kept)
            spdlog::warn("social sign-in: the account is not remembered for the next start: {}", kept.ErrorText());
        done({});
    });
}

void LocalSocialSdk::LogOut() {
    _name.clear();
    // Only the name is blanked; the proof record stays for the next sign-in under that name.
    if (auto kept = _prefs.Write(currentKey, ""); !kept) spdlog::warn("social sign-out not kept: {}", kept.ErrorText());
}

// A hash of the device id and the name: the same on every start, different per name, and
// saying nothing about either.
std::string LocalSocialSdk::UserId() const {
    if (_name.empty()) return {};
    EnsureSodium();
    // The zero byte marks where the device id ends. Without it "ab" with "c" and "a" with "bc"
    // would give one hash; CleanName keeps zero bytes out of the name.
    const std::string account = _deviceId + '\0' + _name;
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(account.data()), account.size(),
                       nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return std::string("local-") + hex;
}

// Only ids of our own form go into the address, so it never carries anything else.
std::string LocalSocialSdk::PictureUrl(const std::string& socialId) const {
    const std::string server = _serverUrl ? _serverUrl() : std::string();
    if (server.empty() || !protocol::AvatarPath::ValidId(socialId)) return {};
    return server + protocol::AvatarPath::For(socialId);
}

void LocalSocialSdk::QueryProfile(std::function<void(const SocialProfileResult&)> done) {
    if (_name.empty()) {
        done({"not signed in", {}});
        return;
    }
    done({{}, _name});
}

}  // namespace platform

namespace platform {

std::string LocalSocialSdk::Proof() {
    const std::string id = UserId();
    if (id.empty()) return {};
    // The id is "local-" and 32 hex digits; its last 16 make a key of 28 bytes, within PrefStore's
    // limit of 64.
    const std::string key = "SocialProof_" + id.substr(id.size() - 16);
    if (auto kept = _prefs.Read(key); kept && !kept->empty()) return *kept;
    EnsureSodium();
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    char hex[sizeof secret * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, secret, sizeof secret);
    sodium_memzero(secret, sizeof secret);
    if (auto kept = _prefs.Write(key, hex); !kept)
        spdlog::warn("social sign-in: the account's proof is not kept: {}", kept.ErrorText());
    return hex;
}

}  // namespace platform
