// The result popup settling a match with the real server on a loopback port, with a SQLite
// file of its own: signed in as a guest with the real login command, a match opened with
// game_start, then the popup opened as the match's end opens it, with records made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsMatch.h"
#include "client/net/NetworkManager.h"
#include "client/result/EntryPopups.h"
#include "client/result/PopupGameQuit.h"
#include "client/result/ResultPopups.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UiServices.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "protocol/JsonMapping.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace {

using testing_server::ServerProcess;

std::map<std::string, std::string> FastBalls() {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_BALL_SECONDS"] = "0.01";  // the virtual clock plays faster than real time
    return env;
}

// Runs the client's objects in this process against a server in another one. Each manager is
// declared after those it uses, so it is destroyed before them; a new member that refers to
// another belongs below it.
class Settlement : public testing::Test {
protected:
    void SetUp() override {
        server =
            std::make_unique<ServerProcess>("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path(), FastBalls());
        storage = LocalStorage::Open(dir.Path() / "client").Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        // The uid is read through a callback because it is not known yet: the sign-in below fills
        // it in, and later requests must see the new value.
        net = std::make_unique<NetworkManager>(NetSettings{}, DeviceFacts{"result-test-device", "1.0"},
                                               [this] { return player->userData.uid; });
        NetworkManager::SetInstance(net.get());
        net->SetServerUrl("http://127.0.0.1:" + std::to_string(server->Port()));
        // Counts disconnection notices. Tests compare it with zero, exactly one or at least one,
        // depending on how the settlement ends.
        net->ConnectionLost.Subscribe(this, "lost", [this](NetworkManager&, const ConnectionLostArgs&) { ++lost; });

        engine.SetScreenSize({720, 1280});
        auto& services = engine.PersistentScene().CreateObject("Services");
        services.AddComponent<engine::EventSystem>();
        AddUiServices(services);
        engine.StepFrames(1);
        // The popups keep a pointer to `match`, so the start answer applied to it further down is
        // what the result popup settles. The last callback counts departures from the result.
        ResultPopups::Register(PopupList::Instance(), {&match, [] {}, [this] { ++left; }});

        // The real sign-in and match opening.
        bool signedIn = false;
        // A failed ASSERT inside the callback leaves only the callback. The flag then stays false,
        // and the ASSERT_TRUE after the pump is what stops the set-up.
        NetRequestUserLogin::Request(1, "", "", [&](const ResPacketUserLogin& res) {
            ASSERT_EQ(res.code, 0);
            // The token has to be in place before game_start is sent. The copy in `token` serves
            // Stored(), which does not go through the NetworkManager.
            net->SetToken(res.data.token);
            token = res.data.token;
            player->SetDataByPacketUserDataInfo(res.data.user);
            signedIn = true;
        });
        Pump([&] { return signedIn; });
        ASSERT_TRUE(signedIn);
        bool started = false;
        NetRequestGameStart::Request(1, [&](const ResPacketGameStart& res) {
            ASSERT_EQ(res.code, 0);
            // Records() takes its card numbers from this answer, so no test can build records
            // before it is applied.
            match.ApplyStartAnswer(res.data);
            started = true;
        });
        Pump([&] { return started; });
        ASSERT_TRUE(started);
        // A real sleep, because the server draws on its own clock and stepping the engine would
        // not move it. At 0.01 s a ball, 200 ms is about twenty balls.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a few balls' worth of real time
    }
    void TearDown() override {
        NetworkManager::SetInstance(nullptr);
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
    }

    // Frames on the virtual clock while answers come in on real time; bounded.
    template <class F>
    void Pump(F done, double maxSeconds = 10) {
        // The deadline is on the real clock, while each pass moves the virtual clock by one frame.
        // Running out of time is not reported, so callers must check their condition afterwards. A
        // predicate that is always false turns this into a fixed wait.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            net->Poll();
            engine.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // One card: the centre and the first `daubs` numbers of the B column daubed.
    std::vector<BingoUIData> Records(int daubs, int cardExp) const {
        const auto& card = match.gameStartInfo->bingo_data.at(0);
        BingoUIData data;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                auto& item = data.items[row * 5 + col];
                // The N entry is null because that column is handled apart: it holds four numbers,
                // without the centre. Rows 0 and 1 read N[0] and N[1], rows 3 and 4 read N[2] and
                // N[3], and the centre gets 76. The col == 2 test must come first, or the null
                // would be dereferenced.
                const std::vector<int>* column[] = {&card.B, &card.I, nullptr, &card.G, &card.O};
                item.number = col == 2 ? (row == 2 ? 76 : card.N.at(row < 2 ? row : row - 1)) : column[col]->at(row);
            }
        // Index 12 is row 2, column 2, the centre, which counts as daubed whatever `daubs` says.
        data.items[12].sprite = "resultCheck";
        // Steps of five walk down column B: three daubs mark items 0, 5 and 10. `daubs` must not
        // exceed 5, the height of the column.
        for (int i = 0; i < daubs; ++i) data.items[i * 5].sprite = "resultCheck";
        // Set directly and not worked out from the daubs, which lets a test claim more than the
        // card could earn.
        data.result.cardExp = cardExp;
        return {data};
    }

    // Gives null when the popup that opened is of another type.
    PopupGameQuit* OpenResult() {
        return dynamic_cast<PopupGameQuit*>(PopupManager::Instance().Open(PopupType::PopupGameQuit));
    }

    // The raycaster on the popup canvas is the gate for touches, so its enabled flag tells whether
    // popups can be tapped.
    bool PopupInput() {
        return engine.PersistentScene().Find("PopupCanvas")->GetComponent<engine::GraphicRaycaster>()->IsEnabled();
    }

    struct Account {
        int total_exp = 0, coin = 0, level = 0;
    };
    // What the server stores, read behind the client's back.
    Account Stored() {
        // Posted straight to the server, so it neither counts as a lost connection nor refreshes
        // the client's player. A missing field reads as -1.
        auto user = server->Post("user/info", {{"uid", player->userData.uid}}, token)["data"]["user"];
        return {user.value("total_exp", -1), user.value("coin", -1), user.value("level", -1)};
    }
    Account Shown() const { return {player->userData.total_exp, player->userData.coin, player->userData.level}; }

    testkit::TempDir dir{"bingo-result"};
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    std::unique_ptr<NetworkManager> net;
    engine::Engine engine;
    GameDataManager match;
    std::string token;
    int lost = 0;
    int left = 0;
};

TEST_F(Settlement, TheStoredPlayerIsWhatTheResultShowed) {
    const auto before = Stored();
    auto* popup = OpenResult();
    ASSERT_NE(popup, nullptr);
    popup->SetPopup(Records(3, 6));
    EXPECT_FALSE(PopupInput()) << "no touch reaches a popup while the match settles";
    // Done is reached only after the result's animations as well as the answer, hence a longer
    // limit than the default 10 s.
    Pump([&] { return popup->CurrentStage() == PopupGameQuit::Stage::Done; }, 40);
    ASSERT_EQ(popup->CurrentStage(), PopupGameQuit::Stage::Done);
    EXPECT_EQ(lost, 0);

    // One card, no bingo, perfect daubs: 6 x 1.4 truncated.
    EXPECT_EQ(popup->Tally().score, 8);
    EXPECT_EQ(popup->scoreText->text, "8");
    // Three daubs in column B plus the centre.
    EXPECT_EQ(popup->Tally().resultTotalmarkingCount, 4);
    const auto stored = Stored();
    EXPECT_EQ(stored.total_exp, before.total_exp + 8);
    // The coins are not fixed by the test, so the amount on the label is taken as the promise the
    // server's balance must match.
    EXPECT_EQ(stored.coin, before.coin + std::stoi(popup->addCoinText->text));
    EXPECT_EQ(stored.total_exp, player->userData.total_exp);
    EXPECT_EQ(stored.level, player->userData.level);
    EXPECT_EQ(stored.coin, player->userData.coin);
    EXPECT_TRUE(PopupInput());

    // The same popup asked again, or the quit button, never settles a second time.
    popup->SetPopup(Records(3, 6));
    // Half a second of real time, enough for a wrongly sent second request to reach the server
    // before the stored value is read again.
    Pump([] { return false; }, 0.5);
    EXPECT_EQ(Stored().total_exp, stored.total_exp);
    popup->OnClickQuit();
    EXPECT_EQ(left, 1);
}

TEST_F(Settlement, ARefusedSettlementKeepsThePlayerAndGivesTheTouchesBack) {
    const auto before = Stored();
    const auto shownBefore = Shown();
    auto* popup = OpenResult();
    popup->SetPopup(Records(3, 100000));  // far more than three daubs can earn
    // Waits for the end of Settling and not for a particular outcome, so a wrong outcome fails at
    // once on the next line and not by timeout.
    Pump([&] { return popup->CurrentStage() != PopupGameQuit::Stage::Settling; });
    EXPECT_EQ(popup->CurrentStage(), PopupGameQuit::Stage::Failed);
    EXPECT_EQ(lost, 1) << "the disconnection notice opens once";
    EXPECT_TRUE(PopupInput()) << "the notice above must take its tap";
    EXPECT_EQ(player->userData.total_exp, shownBefore.total_exp);
    EXPECT_EQ(player->userData.coin, shownBefore.coin);
    // No settlement result may be left on the match after a refusal.
    EXPECT_FALSE(match.gameEndInfo.has_value());
    EXPECT_EQ(Stored().total_exp, before.total_exp);
    // A second attempt on the same popup sends nothing.
    popup->SetPopup(Records(3, 6));
    Pump([] { return false; }, 0.5);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(Stored().total_exp, before.total_exp);
}

TEST_F(Settlement, ALostConnectionGivesTheTouchesBackAndChangesNothing) {
    const auto shownBefore = Shown();
    auto* popup = OpenResult();
    // Killed after the popup opens but before SetPopup, so the settlement request itself meets the
    // dead server. Stored() cannot be asked from here on, and only the client's copy is compared.
    server->Kill();
    popup->SetPopup(Records(3, 6));
    Pump([&] { return popup->CurrentStage() != PopupGameQuit::Stage::Settling; });
    EXPECT_EQ(popup->CurrentStage(), PopupGameQuit::Stage::Failed);
    // At least one and not exactly one: how often a dead connection is reported is not what this
    // test fixes.
    EXPECT_GE(lost, 1);
    EXPECT_TRUE(PopupInput());
    EXPECT_EQ(player->userData.total_exp, shownBefore.total_exp);
}

}  // namespace

TEST_F(Settlement, TheRankBoardAfterAMatchIsTheServersAndTheStartPopupShowsIt) {
    // The lobby's board as the lobby state brought it, before the match.
    const auto lobbyBoard = [&] {
        // A parse failure is recorded but does not end the test: the lambda falls back to an empty
        // board, and the later comparisons fail on it.
        auto board = protocol::FromJson<PacketRankInfo>(
            server->Post("lobby/game_info", {{"uid", player->userData.uid}}, token)["data"]["rank_info"]);
        EXPECT_TRUE(board.Ok());
        return board.Ok() ? board.Release() : PacketRankInfo{};
    };
    // Gives the client a board from before the match, so the new score found on it later can only
    // have come with the settlement.
    player->gameInfo.rank_info = lobbyBoard();
    const auto ownScore = [&](const PacketRankInfo& board) {
        for (const auto& row : board.ranking_list)
            if (row.uid == player->userData.uid) return row.score;
        // -1 tells a missing row from a row with score 0. The starting score below is raised to 0,
        // so a new player is expected to end at 0 + 8 = 8.
        return -1;
    };
    // A new player with no score yet may have no row.
    const int scoreBefore = std::max(0, ownScore(player->gameInfo.rank_info));

    auto* popup = OpenResult();
    popup->SetPopup(Records(3, 6));
    Pump([&] { return popup->CurrentStage() == PopupGameQuit::Stage::Done; }, 40);
    ASSERT_EQ(popup->CurrentStage(), PopupGameQuit::Stage::Done);

    const auto stored = lobbyBoard();
    const auto& held = player->gameInfo.rank_info;
    // Checked first so that two boards without a rank cannot pass as equal.
    EXPECT_GT(stored.my_rank, 0);
    EXPECT_EQ(held.my_rank, stored.my_rank);
    EXPECT_EQ(ownScore(held), ownScore(stored));
    EXPECT_EQ(ownScore(held), scoreBefore + 8) << "the match's score is on the board the lobby holds";

    popup->OnClickQuit();
    auto* start = PopupManager::Instance().Open(PopupType::PopupGameStart);
    ASSERT_NE(start, nullptr);
    engine.StepFrames(2);
    // The cast to a reference throws if another popup opened, where a pointer cast would give
    // null. The sizes are asserted before the loop because it indexes both lists together.
    const auto& shown = dynamic_cast<PopupGameStart&>(*start).rankScroll->Items();
    ASSERT_EQ(shown.size(), stored.ranking_list.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].rank, stored.ranking_list[i].rank);
        EXPECT_EQ(shown[i].score, stored.ranking_list[i].score);
    }
}
