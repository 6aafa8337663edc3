#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "base/ErrorOr.h"
#include "client/analytics/AppEventManager.h"
#include "client/app/LocalServer.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetworkManager.h"
#include "platform/HouseAdNetwork.h"
#include "platform/LocalSocialSdk.h"
#include "platform/QueuedAppEventLog.h"
#include "platform/SandboxStore.h"

// The long-lived managers of one run, made before the first scene so the services object finds
// them installed: the device's stored records, the design tables, the player's data, the match
// state, the social sign-in and the server connection (to --server, or to a game server started
// for this run).
class GameServices {
public:
    // An error saying what failed when the data dir cannot hold the stored records or the device id.
    // A local server of a run on the virtual clock is told so: its balls come faster than real time;
    // with `serverSeed` its own draws replay too.
    static base::ErrorOr<std::unique_ptr<GameServices>> Start(
        const std::filesystem::path& dataDir, const std::string& server, bool virtualTime = false,
        bool adsFailToFill = false, platform::SandboxStore::Mode storeMode = platform::SandboxStore::Mode::Normal,
        std::optional<std::uint64_t> serverSeed = std::nullopt);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Once per frame: answers arrive and the local server's address is picked up.
    void Poll();
    // Poll, then wait in real time (up to 10 s) while the local server starts or an answer is
    // on its way: a run that holds its frames for this lives on game time alone, so the same
    // seed reaches the same moment at the same game time.
    void PollAwaitingServer();

private:
    GameServices() = default;
    // Once the title is up: the local server stopped, or had to start afresh, so the progress
    // kept here is gone.
    void TellOfLocalServer();

    std::unique_ptr<LocalStorage> _storage;
    std::unique_ptr<SpecDataManager> _spec;
    std::unique_ptr<PlayerDataManager> _player;
    std::unique_ptr<NetworkManager> _network;
    std::unique_ptr<GameDataManager> _match;
    std::unique_ptr<LocalServer> _localServer;
    std::unique_ptr<platform::LocalSocialSdk> _social;
    std::unique_ptr<platform::HouseAdNetwork> _ads;
    std::unique_ptr<platform::SandboxStore> _store;
    std::unique_ptr<platform::QueuedAppEventLog> _eventLog;
    std::unique_ptr<AppEventManager> _events;
    bool _serverKnown = false;
    bool _told = false;
};
