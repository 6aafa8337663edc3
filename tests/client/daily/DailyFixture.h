/*
 * Starts a server process and a full client around it, so that daily popups can be driven by their
 * own handlers and checked on both sides. SetUp builds the client from storage upwards, installs
 * its managers as the global instances, then signs in and loads the spec tables and lobby state,
 * since later steps need the uid and token. Tests wait for answers with Pump, which is bounded by
 * real time, and let game time pass with Run. SetStored and StoredInt go round the client's own
 * copy of the player, and TearDown uninstalls the managers.
 */
#pragma once
// The daily popups against the real server on a loopback port with a SQLite file of its own:
// a guest signed in with the real login, the spec tables, the lobby state and the day's card
// fetched as the lobby fetches them, and the popups opened through the popup manager on an
// engine with its virtual clock. Videos are the house ads, watched or closed by the test.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "client/analytics/AppEventManager.h"
#include "client/daily/DailyPopups.h"
#include "client/daily/DayClock.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetRequestsMatch.h"
#include "client/net/NetRequestsSpec.h"
#include "client/net/NetworkManager.h"
#include "client/play/GameEffectManager.h"
#include "client/result/ResultPopups.h"
#include "client/store/AdMobManager.h"
#include "client/store/HouseAdView.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UiServices.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "platform/HouseAdNetwork.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace daily_test {

// The analytics events as the game hands them over, in order.
struct RecordingLog final : platform::AppEventLog {
    std::vector<platform::AppEvent> events;
    void LogAppEvent(platform::AppEvent event) override { events.push_back(std::move(event)); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name);
        return names;
    }
    // Searches from the end, so the latest event of that name wins; nullptr means none was logged.
    // The pointer leads into the events vector and may dangle once another event is logged.
    const platform::AppEvent* Last(std::string_view name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
};

// One server, database and signed-in guest per test. SetUp's order matters: a manager is created
// after those it takes, and the requests come last because they need the network, the player and
// the engine's frames.
class DailyFixture : public testing::Test {
protected:
    void SetUp() override {
        auto env = testing_server::DefaultServerEnv();
        env["BINGO_TEST_CLOCK"] = "1";
        server = std::make_unique<testing_server::ServerProcess>("sqlite:" + DbPath(), dir.Path(), env);
        // The client keeps its files in a subfolder of the same temporary directory that holds the
        // server's database.
        storage = LocalStorage::Open(dir.Path() / "client").Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        net = std::make_unique<NetworkManager>(NetSettings{}, DeviceFacts{"daily-test-device", "1.0"},
                                               [this] { return player->userData.uid; });
        NetworkManager::SetInstance(net.get());
        // The port is known only once the server process has been created, so the address is set
        // here and not in the settings.
        net->SetServerUrl("http://127.0.0.1:" + std::to_string(server->Port()));
        // Counts lost connections, so a test can assert at its end that there were none.
        net->ConnectionLost.Subscribe(this, "lost", [this](NetworkManager&, const ConnectionLostArgs&) { ++lost; });
        AdMobManager::Install(&ads);
        events =
            std::make_unique<AppEventManager>(eventLog, AppEventCommonParameters(
                                                            {.player = player.get(),
                                                             .spec = spec.get(),
                                                             .match = &match,
                                                             .inMatchScene = [] { return false; },
                                                             .now = [] { return std::chrono::system_clock::now(); }}));
        AppEventManager::Install(events.get());

        engine.SetScreenSize({720, 1280});
        auto& services = engine.PersistentScene().CreateObject("Services");
        services.AddComponent<engine::EventSystem>();
        AddUiServices(services);
        services.AddComponent<AdMobManager>();
        services.AddComponent<GameEffectManager>();  // the daily card daubs and bursts through it
        engine.StepFrames(1);
        DayClock::SetNow(std::chrono::system_clock::now());  // each test's engine starts its clock anew
        ResultPopups::Register(PopupList::Instance(), {&match, [] {}, [] {}});
        // Asking for the lobby only raises a counter here; no scene is switched, and a test can
        // check that it was asked exactly once.
        DailyPopups::Register(PopupList::Instance(), {[this] { ++toLobby; }});

        bool done = false;
        NetRequestUserLogin::Request(1, "", "", [&](const ResPacketUserLogin& res) {
            // An ASSERT inside the callback leaves the callback alone. On an error code done stays
            // false, Pump runs to its limit, and the ASSERT_TRUE after it is what stops SetUp.
            ASSERT_EQ(res.code, 0);
            net->SetToken(res.data.token);
            // The fixture keeps its own copy of the token because StoredInt posts to the server
            // directly, past the NetworkManager.
            token = res.data.token;
            player->SetDataByPacketUserDataInfo(res.data.user);
            done = true;
        });
        Pump([&] { return done; });
        ASSERT_TRUE(done) << "signed in";
        done = false;
        NetRequestGetSpecData_All::Request([&](const ResPacketGetSpecData_All& res) {
            spec->SetSpecAll(res);
            done = true;
        });
        Pump([&] { return done; });
        ASSERT_TRUE(done) << "spec tables";
        FetchGameInfo();
    }
    void TearDown() override {
        // Runs before the members are destroyed, so no global instance is left pointing at a
        // manager of a finished test. The next SetUp installs new ones.
        AppEventManager::Install(nullptr);
        AdMobManager::Install(nullptr);
        NetworkManager::SetInstance(nullptr);
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
    }

    std::string DbPath() const { return (dir.Path() / "bingo.db").string(); }

    void FetchGameInfo() {
        bool done = false;
        NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo& res) {
            ASSERT_EQ(res.code, 0);
            player->SetGameInfoData(res.data);
            done = true;
        });
        Pump([&] { return done; });
        ASSERT_TRUE(done) << "lobby state";
    }
    // What the lobby's daily bingo button fetches before it opens the popup.
    void FetchDailyBingo() {
        // Copies the answer field by field into the player data, which the popup and the tests
        // read. It has to run again after SetStored if the client is to see the new ball count.
        bool done = false;
        NetRequestGetDailyBingoData::Request([&](const ResPacketGetDailyBingoData& res) {
            ASSERT_EQ(res.code, 0);
            player->user_ball = res.data.user_ball;
            player->total_bingo_count = res.data.total_bingo_count;
            player->base_map = res.data.base_map;
            player->marked_map = res.data.marked_map;
            // Kept as a float so that it can hold part of a second; a test sets it to 1.5 to let
            // the day run out.
            player->dailyBingoRemainTime = static_cast<float>(res.data.remain_time);
            player->SetDataDailyBingoRankList(res.data.rank_list);
            done = true;
        });
        Pump([&] { return done; });
        ASSERT_TRUE(done) << "daily bingo data";
    }

    // Frames on the virtual clock while answers come in on real time; bounded.
    void Pump(const std::function<bool()>& done, double maxSeconds = 10) {
        // The limit is wall-clock time, because the server answers in real time however fast the
        // virtual clock runs. Reaching it raises no failure here, so callers assert their own
        // condition afterwards.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            net->Poll();
            engine.StepFrames(1);
            // The short sleep leaves the server time to work. Frames still advance on each pass,
            // so game timers can fire while a test waits for an answer.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Game time on the virtual clock, with answers taken as they come.
    void Run(double seconds) {
        // Counts 50 frames to the second, and adding 0.5 rounds to the nearest frame: Run(0.3)
        // gives 15.5, cut to 15 frames. Unlike Pump it does not wait for answers; it takes those
        // that have arrived by each frame.
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) {
            net->Poll();
            engine.StepFrames(1);
        }
    }
    // Watches the video showing now to its end (or closes it part way) and lets the reward run.
    void FinishVideo(bool toTheEnd) {
        // The extra tenth of a second carries the video just past its rewarded length, while one
        // second closes it part way.
        engine.StepSeconds(toTheEnd ? HouseAdView::rewardedSeconds + 0.1f : 1.0f);
        auto* close = engine.PersistentScene().Find("HouseAdCanvas/BtnClose");
        ASSERT_NE(close, nullptr) << "a video shows";
        engine::ButtonClick click;
        // The click is raised on the button itself, so no pointer position or raycast is involved.
        close->GetComponent<engine::Button>()->onClick.Raise(*close, click);
        engine.StepFrames(2);
    }
    bool VideoShowing() { return engine.PersistentScene().Find("HouseAdCanvas") != nullptr; }

    template <class T>
    T* Open(PopupType type) {
        // Gives nullptr when the popup that opens is not a T, so tests check the result before
        // using it.
        return dynamic_cast<T*>(PopupManager::Instance().Open(type));
    }
    PopupType Top() { return PopupManager::Instance().GetCurrentPopupType(); }
    void CloseTop() {
        // Closes through the popup's own close handler, so its close actions run, unlike
        // CloseAllPopup. With nothing open it just steps a frame.
        if (auto* top = PopupManager::Instance().GetCurrentPopup()) top->OnPopupClose();
        engine.StepFrames(1);
    }

    // Behind the client's back, as an operator would: the stored player's coins or balls.
    void SetStored(const char* column, int value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        // The server process works on the same file; a held lock is waited on for up to 5000 ms
        // instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        // SQL parameters can stand for values but not for column names, so the column is joined
        // into the text while the value and uid are bound.
        const std::string sql = std::string("UPDATE players SET ") + column + " = ? WHERE uid = ?";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        sqlite3_bind_int(stmt, 1, value);
        // The client holds the uid as text and the query binds it as a 64-bit integer; std::stoll
        // throws on an empty uid, so the login must have come first.
        sqlite3_bind_int64(stmt, 2, std::stoll(player->userData.uid));
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    int StoredInt(const char* member) {
        // Asks the server for the player instead of reading the client's copy, so a test can
        // compare the two. A member missing from the answer gives -1.
        auto user = server->Post("user/info", {{"uid", player->userData.uid}}, token)["data"]["user"];
        return user.value(member, -1);
    }

    // Members are destroyed in reverse order: the engine and its popups go before the managers
    // they use, the managers before the storage, and the directory last, after the server that
    // keeps its database there.
    testkit::TempDir dir{"bingo-daily"};
    std::unique_ptr<testing_server::ServerProcess> server;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    std::unique_ptr<NetworkManager> net;
    platform::HouseAdNetwork ads{HouseAdView::Present, false};
    engine::Engine engine;
    GameDataManager match;
    RecordingLog eventLog;
    std::unique_ptr<AppEventManager> events;
    std::string token;
    int lost = 0;
    int toLobby = 0;
};

}  // namespace daily_test
