/*
 * Returns the version text that the build defines as BINGO_APP_VERSION.
 */
#include "platform/AppVersion.h"

namespace platform {

const char* AppVersion() { return BINGO_APP_VERSION; }

}  // namespace platform
