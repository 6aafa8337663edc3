#pragma once

namespace platform {

// The version of the build, from the CMake project version.
const char* AppVersion();

}  // namespace platform
