/*
 * Seals each value in a file of its own under keys derived from one device key. Open loads or
 * creates that key, and the constructor derives _nameKey, which turns preference keys into file
 * names, and _valueKey, which seals the contents. Write lays out magic, nonce, ciphertext and tag,
 * and Read takes them apart in that order. Replacing the device key puts all earlier records out
 * of reach, as both their names and their seals depend on it.
 */
#include "platform/ObscuredPrefStore.h"

#include <spdlog/spdlog.h>

#include "platform/AtomicFile.h"
#include "platform/Sodium.h"

namespace platform {
namespace {

constexpr std::string_view kKeyMagic = "BKEY\x01";
constexpr std::string_view kFileMagic = "BSEC\x01";
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::optional<std::array<unsigned char, 32>> ParseKeyFile(const std::optional<std::string>& file) {
    std::array<unsigned char, 32> key{};
    // The length must match exactly, 5 bytes of magic and 32 of key, so a file that is cut short
    // or has grown counts as damaged.
    if (!file || file->size() != kKeyMagic.size() + key.size() || !file->starts_with(kKeyMagic)) return std::nullopt;
    std::copy(file->begin() + kKeyMagic.size(), file->end(), key.begin());
    return key;
}

std::string KeyFileBytes(const std::array<unsigned char, 32>& key) {
    std::string file(kKeyMagic);
    file.append(reinterpret_cast<const char*>(key.data()), key.size());
    return file;
}

}  // namespace

std::filesystem::path ObscuredPrefStore::KeyFilePath(const std::filesystem::path& dir) { return dir / "device.key"; }

base::ErrorOr<ObscuredPrefStore> ObscuredPrefStore::Open(const std::filesystem::path& dir) {
    EnsureSodium();
    auto path = KeyFilePath(dir);
    std::error_code ec;
    // Looked up before the read, to tell a damaged key file, which is overwritten with a warning,
    // from a first start, which creates one.
    bool present = std::filesystem::exists(path, ec);
    auto key = ParseKeyFile(AtomicFile::Read(path, 1024));
    if (!key) {
        Key fresh{};
        crypto_kdf_keygen(fresh.data());
        auto bytes = KeyFileBytes(fresh);
        if (present) {
            // Values sealed under the damaged key are lost either way; start over with a new one.
            spdlog::warn("device key file {} is damaged; stored records start fresh", path.string());
            if (auto written = AtomicFile::Write(path, bytes); !written) return base::Error{written.ErrorText()};
        } else if (auto created = AtomicFile::CreateOnce(path, bytes); !created) {
            return base::Error{created.ErrorText()};
        }
        sodium_memzero(fresh.data(), fresh.size());
        // The key used is the one read back, not the one just generated, so nothing is sealed
        // under a key the disk does not hold.
        key = ParseKeyFile(AtomicFile::Read(path, 1024));
        if (!key) return base::Error{"cannot read back the device key file " + path.string()};
    }
    ObscuredPrefStore store(dir, *key);
    // The constructor has already derived both subkeys, so the device key is no longer needed in
    // memory.
    sodium_memzero(key->data(), key->size());
    return store;
}

ObscuredPrefStore::ObscuredPrefStore(std::filesystem::path dir, const Key& deviceKey) : _dir(std::move(dir)) {
    // The numbers and the eight-character contexts keep the two subkeys apart. Changing either
    // yields other keys, and existing records can no longer be found or opened.
    crypto_kdf_derive_from_key(_nameKey.data(), _nameKey.size(), 1, "prefname", deviceKey.data());
    crypto_kdf_derive_from_key(_valueKey.data(), _valueKey.size(), 2, "prefdata", deviceKey.data());
}

ObscuredPrefStore::~ObscuredPrefStore() {
    sodium_memzero(_nameKey.data(), _nameKey.size());
    sodium_memzero(_valueKey.data(), _valueKey.size());
}

std::filesystem::path ObscuredPrefStore::PathFor(std::string_view key) const {
    unsigned char hash[16];
    // The hash has to be repeatable, since the name is the only way back to a record: 16 bytes
    // give 32 hex digits before ".sec".
    crypto_generichash(hash, sizeof hash, Bytes(key), key.size(), _nameKey.data(), _nameKey.size());
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return _dir / (std::string(hex) + ".sec");
}

std::optional<std::string> ObscuredPrefStore::Read(std::string_view key) const {
    auto path = PathFor(key);
    std::error_code ec;
    // A record that was never written returns quietly; the warning below is for files that exist
    // but do not open.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    auto file = AtomicFile::Read(path, maxValueBytes + 1024);
    std::string_view sealed = file ? std::string_view(*file) : std::string_view();
    std::string value;
    // The shortest valid file is 45 bytes, 5 of magic, 24 of nonce and 16 of tag around an empty
    // value. This test also keeps the subtraction below from wrapping.
    bool ok = sealed.size() >= kFileMagic.size() + kNonceBytes + kTagBytes && sealed.starts_with(kFileMagic);
    if (ok) {
        sealed.remove_prefix(kFileMagic.size());
        auto nonce = Bytes(sealed);
        sealed.remove_prefix(kNonceBytes);
        // For a 55-byte file 26 bytes are left here, and taking off the tag leaves a value of 10.
        value.resize(sealed.size() - kTagBytes);
        unsigned long long length = 0;
        // The key is the associated data: a file moved under another key's name fails here.
        ok = crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(value.data()), &length,
                                                        nullptr, Bytes(sealed), sealed.size(), Bytes(key), key.size(),
                                                        nonce, _valueKey.data()) == 0;
        value.resize(length);
    }
    if (!ok) {
        spdlog::warn("stored record '{}' cannot be authenticated; starting fresh", key);
        return std::nullopt;
    }
    return value;
}

base::Status ObscuredPrefStore::Write(std::string_view key, std::string_view value) {
    if (value.size() > maxValueBytes) return base::Error{"stored record too large"};
    std::string file(kFileMagic);
    file.resize(kFileMagic.size() + kNonceBytes + value.size() + kTagBytes);
    auto* nonce = reinterpret_cast<unsigned char*>(file.data() + kFileMagic.size());
    // Each write needs a new nonce: two values sealed with the same nonce and _valueKey would give
    // away how their contents relate.
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long length = 0;
    // Ciphertext and tag go straight into the space reserved after the nonce. The string must not
    // be resized between taking the pointer and this call.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceBytes, &length, Bytes(value), value.size(), Bytes(key),
                                               key.size(), nullptr, nonce, _valueKey.data());
    return AtomicFile::Write(PathFor(key), file);
}

}  // namespace platform
