#pragma once
#include <filesystem>
#include <string>

#include "base/ErrorOr.h"

namespace platform {

// A random id made on first start and kept in the data directory, so it survives restarts
// and says nothing about the machine.
class DeviceId {
public:
    static base::ErrorOr<std::string> LoadOrCreate(const std::filesystem::path& dataDir);
};

}  // namespace platform
