/*
 * Gives the play commands a single entry point that passes one Api to each registration function;
 * their declarations stand here instead of in a header, so a changed signature must be repeated
 * here.
 */
#include "server/api/Api.h"

namespace server {

// One registration per file of the play commands.
void RegisterMatchCommands(Api& api);
void RegisterDailyBingoCommands(Api& api);
void RegisterLobbyCommands(Api& api);
void RegisterSpinCommands(Api& api);
void RegisterMissionCommands(Api& api);
void RegisterShopCommands(Api& api);
void RegisterVideoCommands(Api& api);

void RegisterPlayCommands(Api& api) {
    RegisterMatchCommands(api);
    RegisterDailyBingoCommands(api);
    RegisterLobbyCommands(api);
    RegisterSpinCommands(api);
    RegisterMissionCommands(api);
    RegisterShopCommands(api);
    RegisterVideoCommands(api);
}

}  // namespace server
