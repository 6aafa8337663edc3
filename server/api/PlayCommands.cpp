#include "server/api/Api.h"

namespace server {

void RegisterPlayCommands(Api&) {}

}  // namespace server
