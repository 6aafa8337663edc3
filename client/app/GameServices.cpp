/*
 * Builds the long-lived managers in dependency order, installs them where the rest of the game
 * looks them up, and takes them down again. Start wires them through raw pointers and callbacks,
 * so an address or a user id is looked up when it is needed and not when the manager is made.
 * After that the game drives everything through Poll, which carries the local server's address
 * over to the network manager. The flag _serverKnown marks that this has happened, and _told that
 * the player has heard of a local server's trouble.
 */
#include "client/app/GameServices.h"

#include <chrono>
#include <thread>

#include <spdlog/spdlog.h>

#include "client/analytics/AppEventUpload.h"
#include "client/app/PopupSignInName.h"
#include "client/app/SceneControlManager.h"
#include "client/data/LocalKeys.h"
#include "client/social/FacebookManager.h"
#include "client/store/AdMobManager.h"
#include "client/store/HouseAdView.h"
#include "client/store/IAPManager.h"
#include "client/store/StoreConfirmView.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupManager.h"
#include "platform/AppVersion.h"
#include "platform/DeviceId.h"

base::ErrorOr<std::unique_ptr<GameServices>> GameServices::Start(const std::filesystem::path& dataDir,
                                                                 const std::string& server, bool virtualTime,
                                                                 bool adsFailToFill,
                                                                 platform::SandboxStore::Mode storeMode,
                                                                 std::optional<std::uint64_t> serverSeed) {
    auto storage = LocalStorage::Open(dataDir);
    if (!storage)
        return base::Error{"cannot open the stored records in " + dataDir.string() + ": " + storage.ErrorText()};
    auto deviceId = platform::DeviceId::LoadOrCreate(dataDir);
    if (!deviceId) return base::Error{"cannot keep the device id in " + dataDir.string() + ": " + deviceId.ErrorText()};
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<GameServices> services(new GameServices);
    services->_storage = storage.Release();
    // Storage comes first because the tables and the player's data are both built on it, and the
    // player's data on the tables as well.
    services->_spec = std::make_unique<SpecDataManager>(*services->_storage);
    SpecDataManager::SetInstance(services->_spec.get());
    services->_player = std::make_unique<PlayerDataManager>(*services->_storage, *services->_spec);
    PlayerDataManager::SetInstance(services->_player.get());
    services->_match = std::make_unique<GameDataManager>();
    GameDataManager::SetInstance(services->_match.get());
    auto* player = services->_player.get();
    // The uid is read through the pointer at each call, so the network manager sees the one that a
    // later sign-in stores.
    services->_network =
        std::make_unique<NetworkManager>(NetSettings{}, DeviceFacts{deviceId.Value(), platform::AppVersion()},
                                         [player] { return player->userData.uid; });
    NetworkManager::SetInstance(services->_network.get());
    services->_social =
        std::make_unique<platform::LocalSocialSdk>(dataDir / "prefs", deviceId.Value(),
                                                   [](auto answer) { PopupSignInName::Ask(std::move(answer)); });
    auto* network = services->_network.get();
    // Asked for at each use, because a local server's address is not known until some later Poll.
    services->_social->SetPictureServer([network] { return network->URL(); });
    platform::SocialSdk::SetInstance(services->_social.get());
    FacebookManager::cacheDir = dataDir / "pictures";
    services->_ads = std::make_unique<platform::HouseAdNetwork>(HouseAdView::Present, adsFailToFill);
    AdMobManager::Install(services->_ads.get());
    // The store's receipts are signed with the key of the local server, read from its file at
    // each purchase; another server's key is not ours to have, so there nothing is sold.
    platform::SandboxStore::KeySource key;
    if (server.empty())
        key = [file = dataDir / "server" / "receipt-key"] { return platform::SandboxStore::ReadKeyFile(file); };
    // Members are destroyed in reverse order of declaration, so _store goes before the _storage
    // that these two callbacks point into.
    auto* kept = services->_storage.get();
    services->_store = std::make_unique<platform::SandboxStore>(
        StoreConfirmView::Present,
        platform::SandboxStore::Keeping{[kept] { return kept->ReadRecord(LocalKeys::StorePurchases); },
                                        [kept](const std::string& json) {
                                            kept->WriteRecord(LocalKeys::StorePurchases, json);
                                        }},
        std::move(key), storeMode);
    IAPManager::Install(services->_store.get());
    services->_eventLog = std::make_unique<platform::QueuedAppEventLog>(
        dataDir / "app-events.queue", AppEventUpload::Sender(),
        [] {
            // Event times are wall-clock seconds since the epoch, while Poll hands the queue the
            // steady clock, which does not jump when the system time is changed.
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        },
        platform::AppEventQueueSettings{.batchSize = AppEventUpload::kBatchSize});
    services->_events =
        std::make_unique<AppEventManager>(*services->_eventLog,
                                          AppEventCommonParameters(
                                              {.player = services->_player.get(),
                                               .spec = services->_spec.get(),
                                               .match = services->_match.get(),
                                               .inMatchScene =
                                                   [] {
                                                       // No scene manager is registered until a scene
                                                       // brings one, and until then the answer is false.
                                                       auto* scenes = SceneControlManager::Registered();
                                                       return scenes &&
                                                              scenes->currentSceneType == SceneType::BingoGame;
                                                   },
                                               .now = [] { return std::chrono::system_clock::now(); }}));
    AppEventManager::Install(services->_events.get());
    // A given address is usable at once. A local server picks its own port, so _serverKnown stays
    // false until Poll reads the address it printed. If the process cannot be started,
    // _localServer is null and Poll serves just the network and the event queue.
    if (!server.empty()) {
        services->_network->SetServerUrl(server);
        services->_serverKnown = true;
    } else {
        services->_localServer = LocalServer::Start(dataDir, {}, virtualTime, serverSeed);
    }
    return services;
}

// Takes the installed pointers back while the managers still exist, so a lookup during the
// teardown does not find a destroyed one. The network manager is destroyed by hand because the
// default order would reach _localServer first, and that destructor blocks until the child process
// has exited.
GameServices::~GameServices() {
    IAPManager::Install(nullptr);
    AppEventManager::Install(nullptr);
    platform::SocialSdk::SetInstance(nullptr);
    AdMobManager::Install(nullptr);
    NetworkManager::SetInstance(nullptr);
    // Its kept-alive connection first: the local server, told to stop, waits for it to close.
    _network.reset();
    GameDataManager::SetInstance(nullptr);
    PlayerDataManager::SetInstance(nullptr);
    SpecDataManager::SetInstance(nullptr);
}

void GameServices::Poll() {
    // Until the address is known, each frame asks for it. The server gives an empty string up to
    // the frame in which its listening line has been read.
    if (!_serverKnown && _localServer) {
        const std::string& address = _localServer->Poll();
        if (!address.empty()) {
            _network->SetServerUrl(address);
            _serverKnown = true;
        }
    } else if (_localServer) {
        // The address is settled, but the server's pipes must still be drained, or it would block
        // once one is full. This also notices when it stops.
        _localServer->Poll();
    }
    // Tried again each frame until the popup has really opened, since trouble can show up long
    // before the title scene does.
    if (_localServer && !_told && (_localServer->Failed() || !_localServer->DamagedDatabase().empty()))
        TellOfLocalServer();
    _network->Poll();
    _eventLog->Poll(std::chrono::steady_clock::now());
}

// Each round polls first and then decides. With the address known and no request in flight it
// returns after a single Poll without sleeping; otherwise it looks again about every millisecond
// until the limit.
void GameServices::PollAwaitingServer() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
        Poll();
        // A server that failed no longer counts as starting, so a run does not sit out the full
        // ten seconds for it.
        const bool starting = _localServer && !_serverKnown && !_localServer->Failed();
        if ((!starting && _network->InFlight() == 0) || std::chrono::steady_clock::now() >= limit) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void GameServices::TellOfLocalServer() {
    auto* scenes = SceneControlManager::Registered();
    auto* popups = PopupManager::Registered();
    // The scene type already reads Title when the switch there begins, and the switch closes all
    // popups on its way, so a notice opened before it ends would be lost.
    if (!scenes || !popups || scenes->currentSceneType != SceneType::Title || scenes->IsSwitching()) return;
    auto* popup = dynamic_cast<PopupCommonMessage*>(popups->Open(PopupType::PopupCommonMessage));
    if (!popup) return;
    // Set once there is a popup to fill; the returns above leave it false, so the next frame tries
    // again.
    _told = true;
    // One notice is given per run, and a stop outranks a reset: if both happened, the player hears
    // of the stop.
    if (_localServer->Failed()) {
        const std::string& reason = _localServer->LastError();
        // With the reason "port in use" the text reads "The game's own server stopped: port in
        // use. The log in..."; without a reason the colon goes too.
        popup->SetPopup("Cannot Start", "The game's own server stopped" + (reason.empty() ? "" : ": " + reason) +
                                            ". The log in the game's data folder says more.");
        spdlog::info("told the player that the local server stopped");
    } else {
        // Shows the bare file name, not the whole path the server reported.
        popup->SetPopup("Progress Reset",
                        "The progress saved on this computer could not be read, so the game starts afresh. The old "
                        "file was kept as " +
                            std::filesystem::path(_localServer->DamagedDatabase()).filename().string() + ".");
        spdlog::info("told the player that the local progress was reset");
    }
}
