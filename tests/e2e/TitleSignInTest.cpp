// The title's chain against the real bingo-server on loopback: the design tables brought up to
// date (all at once on a first run, only the changed one on a warm cache), guest and named
// sign-in, the lobby state and the message box, and the way back from a server that is down.
#include <sqlite3.h>

#include "tests/client/net/LoopbackServer.h"
#include "tests/e2e/ClientRun.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace {

using e2e::ClientRun;
using e2e::Count;
using namespace testing_server;
using testkit::TempDir;

class TitleChain : public testing::Test {
protected:
    // Each start keeps its own log, so a restarted server's log holds its own commands alone.
    void StartServer() {
        server.reset();
        server = std::make_unique<ServerProcess>("sqlite:" + Db(), dir.Path() / ("server" + std::to_string(++starts)));
    }
    std::string Db() const { return (dir.Path() / "bingo.db").string(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }
    std::unique_ptr<ClientRun> Client() { return std::make_unique<ClientRun>(dir.Path() / "client", Url()); }

    TempDir dir{"bingo-title"};
    std::unique_ptr<ServerProcess> server;
    int starts = 0;
};

TEST_F(TitleChain, FirstRunFetchesEveryTableAtOnceAndSignsInAsGuest) {
    StartServer();
    auto client = Client();
    ASSERT_TRUE(client->SignInAsGuest());
    const std::string log = server->AccessLogSoFar();
    EXPECT_EQ(Count(log, "/api/v1/spec/get_spec_all_data"), 1);
    EXPECT_EQ(Count(log, "/api/v1/spec/get_spec_data "), 0);
    EXPECT_EQ(Count(log, "/api/v1/user/login"), 1);
    EXPECT_EQ(Count(log, "/api/v1/lobby/game_info"), 1);
    EXPECT_EQ(Count(log, "/api/v1/user/messages"), 1);
    EXPECT_NE(client->player->userData.uid, "10002");
    EXPECT_TRUE(client->net->HasToken());
    EXPECT_FALSE(client->spec->data.specExp.empty());
    // The tables were saved: a fresh reader of the device's cache finds them.
    SpecDataManager reread(*client->storage);
    reread.LoadSpecData();
    EXPECT_EQ(reread.data.specExp.size(), client->spec->data.specExp.size());
    EXPECT_FALSE(reread.data.specPuzzle.empty());
}

TEST_F(TitleChain, AWarmCacheFetchesOnlyTheTableTheServerChanged) {
    StartServer();
    ASSERT_TRUE(Client()->SignInAsGuest());
    server->Stop();
    // The item table is published anew: its recorded content no longer matches, so the
    // restarted server gives it the next version.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE spec_versions SET content_hash = 'older' WHERE table_name = 'item'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    StartServer();
    auto client = Client();
    ASSERT_TRUE(client->SignInAsGuest());
    const std::string log = server->AccessLogSoFar();
    EXPECT_EQ(Count(log, "/api/v1/spec/get_spec_all_data"), 0);
    EXPECT_EQ(Count(log, "/api/v1/spec/get_spec_data "), 1);
    EXPECT_FALSE(client->spec->data.specItem.empty());
    EXPECT_FALSE(client->spec->data.specPuzzle.empty());  // kept from the cache
}

TEST_F(TitleChain, AServerDownAtStartShowsTheNoticeAndTheTitleRecoversOnceItIsUp) {
    auto client = std::make_unique<ClientRun>(dir.Path() / "client", "http://127.0.0.1:1");
    auto noticeUp = [&] {
        return client->TopPopup() == PopupType::PopupNetworkDisconnected &&
               !SceneControlManager::Instance().IsSwitching();
    };
    ASSERT_TRUE(client->FramesUntil(noticeUp));
    // Still down: the notice's OK starts the title over, which finds it down again.
    client->Frames(30);
    ASSERT_TRUE(client->TapInPopup("Panel/BtnClose"));
    ASSERT_TRUE(client->FramesUntil([&] { return SceneControlManager::Instance().IsSwitching(); }));
    ASSERT_TRUE(client->FramesUntil(noticeUp));
    EXPECT_EQ(client->Scene(), SceneType::Title);
    EXPECT_FALSE(client->net->HasToken());
    client->Frames(30);

    StartServer();
    client->net->SetServerUrl(Url());
    ASSERT_TRUE(client->TapInPopup("Panel/BtnClose"));
    ASSERT_TRUE(client->SignInAsGuest());
    EXPECT_TRUE(client->net->HasToken());
    EXPECT_FALSE(client->spec->data.specExp.empty());
}

TEST_F(TitleChain, AGuestAndEachNameArePlayersOfTheirOwn) {
    StartServer();
    std::string guest, ann, bob;
    {
        auto client = Client();
        ASSERT_TRUE(client->SignInAsGuest());
        guest = client->player->userData.uid;
    }
    {
        auto client = Client();
        ASSERT_TRUE(client->SignInWithName("Ann"));
        ann = client->player->userData.uid;
        EXPECT_EQ(client->player->userData.nickname, "Ann");
    }
    {
        // The named account is remembered: the button says so and signs in without the dialog.
        auto client = Client();
        ASSERT_TRUE(
            client->FramesUntil([&] { return client->Title() && !SceneControlManager::Instance().IsSwitching(); }));
        client->Frames(5);
        EXPECT_EQ(client->Title()->socialButtonText->text, SceneTitle::signedInLabel);
        EXPECT_FALSE(client->engine->Find("UICanvas/GuestButton"));
        ASSERT_TRUE(client->Tap("UICanvas/SocialButton"));
        ASSERT_TRUE(client->FramesUntil([&] { return client->InLobby(); }));
        EXPECT_EQ(client->player->userData.uid, ann);
        client->social->LogOut();
    }
    {
        auto client = Client();
        ASSERT_TRUE(client->SignInWithName("Bob"));
        bob = client->player->userData.uid;
    }
    EXPECT_NE(guest, ann);
    EXPECT_NE(ann, bob);
    EXPECT_NE(guest, bob);
}

TEST_F(TitleChain, ACancelledNameDialogLeavesThePlayerOnTheTitle) {
    StartServer();
    auto client = Client();
    ASSERT_TRUE(client->FramesUntil([&] { return client->Title() && !SceneControlManager::Instance().IsSwitching(); }));
    ASSERT_TRUE(client->Tap("UICanvas/SocialButton"));
    ASSERT_TRUE(client->FramesUntil([&] { return client->TopPopup() == PopupType::PopupSignInName; }));
    client->Frames(20);
    ASSERT_TRUE(client->TapInPopup("Panel/BtnCancel"));
    client->Frames(50);
    EXPECT_EQ(client->Scene(), SceneType::Title);
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_EQ(Count(server->AccessLogSoFar(), "/api/v1/user/login"), 0);
    // The player may press again.
    ASSERT_TRUE(client->SignInWithName("Cleo"));
}

// A refused message box is a failed sign-in: the notice stays up and the lobby never opens.
TEST(TitleMessages, ARefusedMessageBoxKeepsTheNoticeUpAndTheLobbyClosed) {
    TempDir dir{"bingo-title-msg"};
    clienttest::LoopbackServer stub;
    stub.Answer("/api/v1/spec/get_spec_data_version", {200, "[]"});
    stub.Answer("/api/v1/user/login", {200, R"({"code":0,"data":{"token":"t","user":{"uid":"77","level":1}}})"});
    stub.Answer("/api/v1/lobby/game_info", {200, R"({"code":0,"data":{}})"});
    stub.Answer("/api/v1/user/messages", {200, R"({"code":9})"});
    ClientRun client(dir.Path(), stub.Url());
    ASSERT_TRUE(client.SignInAsGuest() == false);
    const auto paths = stub.Paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/v1/user/messages"), 1);
    EXPECT_EQ(client.TopPopup(), PopupType::PopupNetworkDisconnected);
    EXPECT_EQ(client.Scene(), SceneType::Title);
    EXPECT_FALSE(client.Title()->loginComplete);
}

}  // namespace
