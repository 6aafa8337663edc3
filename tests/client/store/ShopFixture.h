/*
 * Runs a whole client against a live server process inside one gtest fixture. SetUp starts the
 * server and Launch builds the client's objects from storage upwards, installs them as the global
 * instances, then fetches the tables and signs in. Tests drive the UI through the helpers, step
 * virtual frames with Pump while answers arrive, and compare what the client shows with what the
 * server stores. Quit takes the client down but leaves the server and the data directory, which is
 * what lets Restart come back to the same records.
 */
#pragma once
// The shop and the store against the real server on a loopback port with a SQLite file of its
// own: a guest signed in with the real login command, the real tables and lobby state, the
// sandbox store signing with the server's receipt key and the house ads. The client's objects
// can be made anew over the same stored records, as a restart of the game makes them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/app/GamePopups.h"
#include "client/data/LocalKeys.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetRequestsSpec.h"
#include "client/net/NetworkManager.h"
#include "client/result/ResultPopups.h"
#include "client/result/RewardPopups.h"
#include "client/store/AdMobManager.h"
#include "client/store/HouseAdView.h"
#include "client/store/IAPManager.h"
#include "client/store/PopupIAPShop.h"
#include "client/store/PopupStarterPack.h"
#include "client/store/ShopPopups.h"
#include "client/store/StoreConfirmView.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UiServices.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "platform/HouseAdNetwork.h"
#include "platform/SandboxStore.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace shop_test {

using testing_server::ServerProcess;

class ShopFixture : public testing::Test {
protected:
    void SetUp() override {
        StartServer();
        Launch();
    }
    void TearDown() override { Quit(); }

    // Must run before Launch, which reads the server's port. The database lies in the fixture's
    // own directory, so a later call would open the same accounts again.
    void StartServer() {
        server = std::make_unique<ServerProcess>("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path());
    }

    // The game starting on the records kept in the data dir: signs in, takes the tables and
    // the lobby state. Pending purchases are reported on sign-in.
    void Launch(bool signIn = true) {
        // Built in order of need: the tables and the player sit on storage, and the network asks
        // the player for its uid. Quit releases them in the reverse order.
        storage = LocalStorage::Open(dir.Path() / "client").Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        // The uid is looked up through the lambda when it is wanted, not fixed here, because
        // SignIn can change the user after the network object exists. This is why player has to
        // outlive net.
        net = std::make_unique<NetworkManager>(NetSettings{}, DeviceFacts{"shop-test-device", "1.0"},
                                               [this] { return player->userData.uid; });
        NetworkManager::SetInstance(net.get());
        net->SetServerUrl("http://127.0.0.1:" + std::to_string(server->Port()));
        // Counts across restarts as well: Launch subscribes anew but does not set the counter back
        // to zero.
        net->ConnectionLost.Subscribe(this, "lost", [this](NetworkManager&, const ConnectionLostArgs&) { ++lost; });
        GameDataManager::SetInstance(&match);

        // The store's callbacks hold this raw pointer, so storage must stay alive until the store
        // is gone. Purchases written through it outlast Quit and are there for the next store to
        // read.
        auto* kept = storage.get();
        store = std::make_unique<platform::SandboxStore>(
            StoreConfirmView::Present,
            platform::SandboxStore::Keeping{[kept] { return kept->ReadRecord(LocalKeys::StorePurchases); },
                                            [kept](const std::string& json) {
                                                kept->WriteRecord(LocalKeys::StorePurchases, json);
                                            }},
            [this]() -> std::optional<std::string> { return receiptKey; }, storeMode);
        // Installed before the scene gets its IAPManager component below, as the ad network is
        // before AdMobManager, so both components find their backend when they are created.
        IAPManager::Install(store.get());
        ads = std::make_unique<platform::HouseAdNetwork>(HouseAdView::Present, adsFailToFill);
        AdMobManager::Install(ads.get());

        engine = std::make_unique<engine::Engine>();
        engine->SetScreenSize({720, 1280});
        auto& services = engine->PersistentScene().CreateObject("Services");
        services.AddComponent<engine::EventSystem>();
        AddUiServices(services);
        services.AddComponent<AdMobManager>();
        services.AddComponent<IAPManager>();
        engine->StepFrames(1);
        GamePopups::Register(PopupList::Instance());
        ResultPopups::Register(PopupList::Instance(), {&match, [] {}, [] {}});
        ShopPopups::Register(PopupList::Instance());

        // The answer comes back through Pump, not from the call itself, so a flag marks its
        // arrival. On a timeout the assertion leaves Launch before signing in, and a fatal failure
        // during SetUp makes gtest skip the test body.
        bool tables = false;
        NetRequestGetSpecData_All::Request([&](const ResPacketGetSpecData_All& res) {
            spec->SetSpecAll(res);
            tables = true;
        });
        Pump([&] { return tables; });
        ASSERT_TRUE(tables);
        if (signIn) SignIn();
    }

    // Two requests in a chain: the game info is asked for inside the login answer, because it
    // needs the signed-in user. The assertion on the code leaves just the callback; done then
    // stays false, Pump runs to its limit and the last assertion fails the test.
    void SignIn() {
        bool done = false;
        NetRequestUserLogin::Request(1, "", "", [&](const ResPacketUserLogin& res) {
            ASSERT_EQ(res.code, 0);
            token = res.data.token;
            player->SetDataByPacketUserDataInfo(res.data.user);
            // Set before the next request goes out, so that the request can carry it. The fixture
            // keeps its own copy for Stored, which talks to the server without this network
            // object.
            net->SetToken(res.data.token);
            NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo& info) {
                player->SetGameInfoData(info.data);
                done = true;
            });
        });
        Pump([&] { return done; });
        ASSERT_TRUE(done);
    }

    // The engine goes first, while the services its components use still exist. The global
    // pointers are cleared next, so none is left pointing at a freed object, and then the owners
    // go in reverse order of need: store before storage, net before player. The server, the
    // directory, the match object and the test's settings stay.
    void Quit() {
        engine.reset();
        IAPManager::Install(nullptr);
        AdMobManager::Install(nullptr);
        NetworkManager::SetInstance(nullptr);
        GameDataManager::SetInstance(nullptr);
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
        store.reset();
        ads.reset();
        net.reset();
        player.reset();
        spec.reset();
        storage.reset();
    }

    // Changes a test makes to storeMode or adsFailToFill come into force here, since Launch reads
    // them when it builds the store and the ad network; SetUp has already launched once with the
    // defaults.
    void Restart() {
        Quit();
        Launch();
    }

    // Frames on the virtual clock while answers come in on real time; bounded.
    template <class F>
    bool Pump(F done, double maxSeconds = 10) {
        // The limit is in real time because the server answers in real time; the frames stepped
        // below advance the engine's clock independently of it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        // The condition is tested before the first step, so one that already holds returns without
        // running a frame.
        while (!done() && std::chrono::steady_clock::now() < limit) {
            net->Poll();
            engine->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Asked once more after the loop, so an answer that came in on the last pass still counts.
        // The condition must therefore bear being called repeatedly.
        return done();
    }
    // Until nothing is in flight, then a few frames more.
    void Settle() {
        // For tests that expect nothing to happen: there is no popup to wait for, so they wait for
        // the network to fall quiet and then look at the server.
        Pump([&] { return net->InFlight() == 0; });
        for (int i = 0; i < 5; ++i) engine->StepFrames(1);
    }

    // Opens the shop and picks the tab explicitly, so a test does not depend on the tab the shop
    // opens with. The checks here are EXPECT because gtest's fatal assertions need a function
    // returning void.
    PopupIAPShop& OpenShop(ShopToggleState tab) {
        auto* shop = dynamic_cast<PopupIAPShop*>(PopupManager::Instance().Open(PopupType::PopupIAPShop));
        EXPECT_NE(shop, nullptr);
        if (tab == ShopToggleState::Coin)
            shop->ChangeToggleCoin(true);
        else
            shop->ChangeTogglePowerUp(true);
        engine->StepSeconds(0.5);  // grown, its list taking touches
        return *shop;
    }
    // The index counts the rows the list holds at the moment, from the top, and not the sid of a
    // product. An index past the last row throws from at(), which gtest reports as a failure.
    ProductScrollItem& Row(PopupIAPShop& shop, int index) {
        auto* row = dynamic_cast<ProductScrollItem*>(shop.productScroll->items.at(static_cast<std::size_t>(index)));
        EXPECT_NE(row, nullptr);
        return *row;
    }
    // Taps Buy (or Cancel) on the store's sheet.
    bool Confirm(bool buy) {
        // False means that no sheet is up, so asserting the result also proves that the press on
        // Buy reached the store. The purchase itself finishes later; callers go on to Pump for the
        // reward.
        auto* sheet = StoreConfirmView::Current();
        if (!sheet) return false;
        sheet->Answer(buy);
        engine->StepFrames(1);
        return true;
    }
    PopupType Top() { return PopupManager::Instance().GetCurrentPopupType(); }
    // Null while another popup, or none, is on top, which makes it usable directly as a Pump
    // condition.
    PopupGetReward* Reward() { return dynamic_cast<PopupGetReward*>(PopupManager::Instance().GetCurrentPopup()); }

    // The defaulted comparison covers both fields, so one EXPECT_EQ checks coins and power-ups
    // together.
    struct Account {
        int coin = -1, items = -1;
        friend bool operator==(const Account&, const Account&) = default;
    };
    // What the server stores, read behind the client's back.
    Account Stored() {
        // Posts straight to the server with the saved token, so the result owes nothing to the
        // client's cached user data.
        auto user = server->Post("user/info", {{"uid", player->userData.uid}}, token)["data"]["user"];
        int items = 0;
        // Adds up the counts over the kinds of item: two of one and three of another give 5. A
        // test on items therefore sees the total and not which kind changed.
        for (const auto& item : user["user_item"]) items += item.value("count", 0);
        // A missing coin field gives -1, which cannot be mistaken for an empty purse.
        return {user.value("coin", -1), items};
    }
    Account Shown() const { return {player->userData.Coin(), player->userData.PowerUpCount()}; }

    // The sid must be one the fetched tables hold, so this is for use after Launch.
    const SpecShopCoin& CoinRow(int sid) { return *spec->GetSpecShopCoin(sid); }
    const SpecStarterPack& PackRow(int sid) { return *spec->GetSpecStarterPack(sid); }

    // Declared before the server so that it is destroyed after it: the process is let go while its
    // directory still exists.
    testkit::TempDir dir{"bingo-shop"};
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    std::unique_ptr<NetworkManager> net;
    std::unique_ptr<platform::SandboxStore> store;
    std::unique_ptr<platform::HouseAdNetwork> ads;
    std::unique_ptr<engine::Engine> engine;
    GameDataManager match;
    // Read by the store through a lambda when it needs the key, so a test can change or clear it
    // without a restart.
    std::optional<std::string> receiptKey = testing_server::kTestReceiptKey;
    platform::SandboxStore::Mode storeMode = platform::SandboxStore::Mode::Normal;
    bool adsFailToFill = false;
    std::string token;
    int lost = 0;
};

}  // namespace shop_test
