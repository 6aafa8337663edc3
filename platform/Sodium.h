#pragma once
#include <sodium.h>

#include <stdexcept>

namespace platform {

// libsodium must be initialised once before its generators and hashes are used.
inline void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace platform
