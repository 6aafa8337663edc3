/*
 * Passes one Api through the register function of each command group listed here, in order.
 */
#include "server/api/Api.h"

namespace server {

void RegisterCommands(Api& api) {
    RegisterSpecCommands(api);
    RegisterAccountCommands(api);
    RegisterSocialCommands(api);
    RegisterAdminCommands(api);
    RegisterPurchaseCommands(api);
    RegisterPlayCommands(api);
    RegisterEventCommands(api);
}

}  // namespace server
