// The lobby against the real bingo-server on loopback, signed in as a guest through the title.
#include <algorithm>

#include "client/lobby/PuzzlePopups.h"
#include "client/net/NetRequestsMatch.h"
#include "tests/e2e/ClientRun.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace {

using e2e::ClientRun;
using e2e::Count;
using namespace testing_server;
using testkit::TempDir;

// Gives each test a fresh server, database and client, already signed in and standing in the
// lobby. Tests tap objects by their path, or skip the match screens and send the start and end
// commands themselves. Await turns those callback requests into straight-line code by running
// frames until the answer is in. A test that settles a match this way must store the answer in the
// client's player data itself before the lobby can show it. Members are declared so that the
// client is destroyed first, then the server, then their folder.
class Lobby : public testing::Test {
protected:
    void SetUp() override {
        auto env = DefaultServerEnv();
        env["BINGO_BALL_SECONDS"] = "0.001";  // a settlement soon after the start is a whole match
        server =
            std::make_unique<ServerProcess>("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path() / "server", env);
        client =
            std::make_unique<ClientRun>(dir.Path() / "client", "http://127.0.0.1:" + std::to_string(server->Port()));
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // outside the lobby.
        ASSERT_TRUE(client->SignInAsGuest());
        client->Frames(5);
    }
    std::string TextAt(const std::string& path) {
        auto* object = client->engine->Find(path);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // Passes `send` a callback that stores the answer, then runs frames, which poll the network,
    // until it is there. If the frame limit runs out, the test is marked failed and a default Res
    // comes back.
    template <class Res, class Send>
    Res Await(Send send) {
        std::optional<Res> answer;
        send([&](const Res& res) { answer = res; });
        client->FramesUntil([&] { return answer.has_value(); });
        EXPECT_TRUE(answer);
        return answer.value_or(Res{});
    }

    TempDir dir{"bingo-lobby"};
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ClientRun> client;
};

TEST_F(Lobby, ItsCountersFollowTheSettlementOfAMatch) {
    // A reference, so the checks after the settlement read the new values through it.
    auto& user = client->player->userData;
    const std::string expPath = "UICanvas/PlayerBar/SliderExp/TextExp";
    const std::string powerUpPath = "UICanvas/PlayerBar/PowerUps/Text";
    EXPECT_EQ(TextAt(powerUpPath), std::to_string(user.PowerUpCount()));
    EXPECT_EQ(TextAt("UICanvas/PlayerBar/Coins/Text"), std::to_string(user.Coin()));
    EXPECT_EQ(TextAt("UICanvas/PlayerBar/BtnProfile/TextLevel"), "LV. " + std::to_string(user.Level()));
    const std::string expBefore = TextAt(expPath);
    const int powerUpsBefore = user.PowerUpCount();

    auto start = Await<ResPacketGameStart>([](auto done) { NetRequestGameStart::Request(1, done); });
    ASSERT_EQ(start.code, 0);
    ASSERT_FALSE(start.data.user_item.empty());
    const int used = start.data.user_item.front().item_idx;
    const int ownedBefore = client->player->GetItemCount(used);
    // At 0.001 s a ball, 100 ms is time for 100 balls. It has to be a real sleep, because the
    // server does not follow the client's virtual clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the server's balls are called
    ReqPacketGameEnd tally;
    // Ties the settlement to the match just started.
    tally.game_key = start.data.game_key;
    tally.score = 40;
    tally.count_marking = 10;
    // Reports one item as used, taken from the stock in the start answer; this is why the counts
    // below must fall by exactly one.
    tally.item_index_list = {used};
    tally.puzzle_no = 1;
    auto end = Await<ResPacketGameEnd>([&](auto done) { NetRequestGameEnd::Request(tally, done); });
    ASSERT_EQ(end.code, 0);
    // No result screen ran to do this, so the test stores the settled user data, then gives the
    // lobby two frames to redraw.
    client->player->SetDataByPacketUserDataInfo(end.data.user);
    client->Frames(2);

    EXPECT_EQ(user.PowerUpCount(), powerUpsBefore - 1);
    EXPECT_EQ(TextAt(powerUpPath), std::to_string(powerUpsBefore - 1));
    EXPECT_EQ(TextAt("UICanvas/ItemInventory/Item" + std::to_string(used) + "/Count"), std::to_string(ownedBefore - 1));
    EXPECT_NE(TextAt(expPath), expBefore);
    // Compares only the part before the slash: "120/300" would give "120".
    EXPECT_EQ(TextAt(expPath).substr(0, TextAt(expPath).find('/')), std::to_string(user.TotalExp()));
    EXPECT_EQ(TextAt("UICanvas/PlayerBar/BtnProfile/TextLevel"), "LV. " + std::to_string(user.Level()));
}

// However often the claim is pressed before the answer, one claim goes out.
TEST_F(Lobby, ACompletePuzzleIsClaimedOnceHoweverOftenThePressComes) {
    const auto* spec = client->spec->GetPuzzle(1);
    ASSERT_NE(spec, nullptr);
    int next = 0;
    // Each round plays one match and brings up to 4 new pieces, numbered from 0 without repeats. A
    // puzzle of 9 pieces would take three rounds, with 4, 4 and 1; 16 rounds are enough for 64.
    for (int round = 0; round < 16 && next < spec->max_puzzle; ++round) {
        auto start = Await<ResPacketGameStart>([](auto done) { NetRequestGameStart::Request(4, done); });
        ASSERT_EQ(start.code, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ReqPacketGameEnd tally;
        tally.game_key = start.data.game_key;
        tally.puzzle_no = 1;
        tally.count_marking = 4;
        for (int k = 0; k < 4 && next < spec->max_puzzle; ++k) tally.part_no_array.push_back(next++);
        auto end = Await<ResPacketGameEnd>([&](auto done) { NetRequestGameEnd::Request(tally, done); });
        ASSERT_EQ(end.code, 0);
        // Keeps the newest puzzle records on the client, so that it knows the puzzle is complete
        // when the popup opens.
        client->player->gameInfo.user_puzzle_info = end.data.user_puzzle_info;
    }
    auto* popup = dynamic_cast<PopupPuzzle*>(PopupManager::Instance().Open(PopupType::PopupPuzzle));
    ASSERT_NE(popup, nullptr);
    popup->SetPopup(*spec);
    client->Frames(30);
    // Without this check, presses on a disabled button would make the count below meaningless.
    ASSERT_TRUE(popup->claimButton->IsInteractable());
    // Each tap runs a frame of its own, so the presses come one after another. Results are
    // ignored, since a later press may have no effect.
    for (int i = 0; i < 3; ++i) client->TapInPopup("Panel/BtnClaim");
    popup->OnClickClaim();  // a press the button's state cannot stop
    ASSERT_TRUE(client->FramesUntil([&] { return !popup->Claiming(); }));
    client->Frames(5);
    // Counted in the server's log, so a second request would show even if the client hid it.
    EXPECT_EQ(Count(server->AccessLogSoFar(), "/api/v1/game/puzzle_claim"), 1);
    const auto* record = client->player->GetUserPuzzleInfo(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->is_rewarded, 1);
    EXPECT_FALSE(popup->claimButton->IsInteractable());
    // The reward shows (the rating prompt may stand above it).
    const auto& opened = PopupManager::Instance().openedPopupList;
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                            [](const auto& p) { return p.Get() && p.Get()->type == PopupType::PopupGetReward; }));
}

// The friends button asks the server for the lists, then shows them.
TEST_F(Lobby, TheFriendsButtonOpensTheFriendsList) {
    // The lobby's own requests answered first, so the loading indicator is the friends list's alone.
    ASSERT_TRUE(
        client->FramesUntil([&] { return client->net->InFlight() == 0 && !UIManager::Instance().IsLoadingShown(); }));
    // The tap runs only one frame; the popup is waited for below because the lists must first come
    // from the server.
    ASSERT_TRUE(client->Tap("UICanvas/FeatureBar/BtnFriends"));
    ASSERT_TRUE(client->FramesUntil([&] { return client->TopPopup() == PopupType::PopupFriends; }));
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_EQ(client->Scene(), SceneType::Lobby);
}

TEST_F(Lobby, TheMatchButtonOpensTheCardCountChoice) {
    ASSERT_TRUE(client->Tap("UICanvas/BtnPlay"));
    // The limit is 50 frames in place of the usual 6000, so the choice has to open promptly.
    ASSERT_TRUE(client->FramesUntil([&] { return client->TopPopup() == PopupType::PopupGameStart; }, 50));
}

}  // namespace
