// Sign-in, tokens, rate limits and the admin reset, against the real server.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "server/seed/SeedTables.h"
#include "tests/server/harness/RawConnection.h"
#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using testing_server::ServerProcess;
using testing_server::ServerTest;
using testing_server::SignInGuest;

namespace {

json Login(int socialType, const std::string& device, const std::string& socialId = "", const std::string& name = "",
           const std::string& proof = "") {
    return {{"uid", "10002"},        {"platform", "android"},     {"device_id", device},
            {"user_version", "1.0"}, {"social_type", socialType}, {"social_id", socialId},
            {"social_name", name},   {"onesignal_player_id", ""}, {"social_proof", proof}};
}

// A social sign-in with the proof its account was made with.
json SocialLogin(const std::string& device, const std::string& socialId, const std::string& name = "") {
    return Login(2, device, socialId, name, "proof-of-" + socialId);
}

int StartOption(const char* key) { return std::stoi(server::seed::Option(key).value_or("0")); }

class AccountTest : public ServerTest {};

TEST_P(AccountTest, GuestSignInCreatesThePlayerOnceWithTheStartingStock) {
    auto server = StartServer();
    auto first = SignInGuest(*server, "device-a");
    auto again = SignInGuest(*server, "device-a");
    auto other = SignInGuest(*server, "device-b");

    EXPECT_EQ(first["user"]["uid"], again["user"]["uid"]);
    EXPECT_NE(first["user"]["uid"], other["user"]["uid"]);
    EXPECT_NE(first["token"], again["token"]);
    const auto& user = first["user"];
    EXPECT_EQ(user["coin"], StartOption("USER_START_COIN"));
    EXPECT_EQ(user["ball"], StartOption("USER_START_BALL"));
    ASSERT_EQ(user["user_item"].size(), server::seed::Table("item")->size());
    for (const auto& item : user["user_item"]) EXPECT_EQ(item["count"], StartOption("USER_START_ITEM"));
    EXPECT_EQ(first["token"].get<std::string>().size(), 64u);  // 256 bits as hex
    for (const char* list :
         {"friend_uid_list", "friend_requested_bingo_list", "friend_requested_list", "friend_recommend_list"})
        EXPECT_TRUE(first[list].is_array()) << list;

    // Signing in again gives nothing twice.
    EXPECT_EQ(again["user"]["coin"], user["coin"]);
    auto store = OpenStore();
    auto tx = store->BeginRead();
    EXPECT_EQ(tx.QueryOne("SELECT COUNT(*) FROM players")->Int(0), 2);
    EXPECT_EQ(tx.QueryOne("SELECT COUNT(*) FROM ledger WHERE uid = ? AND asset = 'coin'",
                          {std::stoll(user["uid"].get<std::string>())})
                  ->Int(0),
              StartOption("USER_START_COIN") > 0 ? 1 : 0);
}

TEST_P(AccountTest, SocialSignInKeepsTheAccountAndItsName) {
    auto server = StartServer();
    auto first = server->Post("user/login", SocialLogin("device-a", "fb-123", "Ann"));
    auto fromAnotherDevice = server->Post("user/login", SocialLogin("device-b", "fb-123", "Ann B"));
    ASSERT_EQ(first["code"], 0);
    ASSERT_EQ(fromAnotherDevice["code"], 0);
    EXPECT_EQ(first["data"]["user"]["uid"], fromAnotherDevice["data"]["user"]["uid"]);
    EXPECT_EQ(first["data"]["user"]["fb_uid"], "fb-123");
    EXPECT_EQ(first["data"]["user"]["nickname"], "Ann");
    EXPECT_EQ(fromAnotherDevice["data"]["user"]["nickname"], "Ann B");
    // A guest on the same device is another player.
    EXPECT_NE(SignInGuest(*server, "device-a")["user"]["uid"], first["data"]["user"]["uid"]);
    // A profile name longer than kept is cut at a character boundary, not refused.
    std::string longName;
    for (int i = 0; i < 70; ++i) longName += "\u00e9";
    auto cut = server->Post("user/login", SocialLogin("device-c", "fb-456", longName));
    ASSERT_EQ(cut["code"], 0);
    EXPECT_EQ(cut["data"]["user"]["nickname"], longName.substr(0, 64));
}

// Knowing a player's social id (friends' lists show it) signs no one in: only the proof the
// account was made with does, and the proof is kept only as a keyed hash.
TEST_P(AccountTest, ASocialSignInMustBringItsAccountsProof) {
    auto server = StartServer();
    auto owner = server->Post("user/login", Login(2, "device-a", "fb-1", "Ann", "the-owners-secret"));
    ASSERT_EQ(owner["code"], 0);
    struct Attempt {
        const char* name;
        json body;
        int code;
    };
    const Attempt attempts[] = {
        {"no proof", Login(2, "device-x", "fb-1"), 2},
        {"another proof", Login(2, "device-x", "fb-1", "Mallory", "a-guess"), 2},
        {"the proof with a suffix", Login(2, "device-x", "fb-1", "", "the-owners-secretx"), 2},
        {"an over-long proof", Login(2, "device-x", "fb-1", "", std::string(200, 'p')), 2},
        {"the proof from another device", Login(2, "device-b", "fb-1", "", "the-owners-secret"), 0},
    };
    for (const auto& a : attempts) {
        auto answer = server->Post("user/login", a.body);
        EXPECT_EQ(answer.value("code", -1), a.code) << a.name;
        if (a.code == 0)
            EXPECT_EQ(answer["data"]["user"]["uid"], owner["data"]["user"]["uid"]) << a.name;
        else
            EXPECT_FALSE(answer.contains("data")) << a.name;
    }
    EXPECT_EQ(server->Post("user/info", {{"uid", owner["data"]["user"]["uid"]}},
                           owner["data"]["token"])["data"]["user"]["nickname"],
              "Ann")
        << "a refused sign-in changed the name";
    auto store = OpenStore();
    auto kept = store->ReadOne("SELECT social_proof_hash FROM players WHERE social_id = ?", {"fb-1"});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Text(0).find("the-owners-secret"), std::string::npos);
    EXPECT_EQ(kept->Text(0).size(), 64u);
}

// Sign-ins to one social account are limited as those from one device are, wrong proofs
// included, whatever devices they come from.
TEST_P(AccountTest, SignInsToOneSocialAccountAreLimited) {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_LOGIN_PER_MINUTE_PER_DEVICE"] = "5";
    auto server = StartServer(env);
    ASSERT_EQ(server->Post("user/login", SocialLogin("device-0", "fb-7"))["code"], 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(server->Post("user/login", Login(2, "device-" + std::to_string(i), "fb-7", "", "guess"))["code"], 2);
    EXPECT_EQ(server->Post("user/login", SocialLogin("device-9", "fb-7"))["code"], 4) << "the sixth, with the proof";
    EXPECT_EQ(server->Post("user/login", SocialLogin("device-9", "fb-8"))["code"], 0) << "another account";
}

TEST_P(AccountTest, TokenIsRequiredAndChecked) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    const std::string token = me["token"];
    const json info = {{"uid", me["user"]["uid"]}};
    ASSERT_EQ(server->Post("user/info", info, token)["code"], 0);

    std::string forged = token;
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    const std::string refusedTokens[] = {"", "not-a-token", forged, std::string(64, '0'), token + "00"};
    for (const auto& bad : refusedTokens) {
        auto answer = server->PostRaw("user/info", info.dump(), bad);
        EXPECT_EQ(answer.status, 200) << bad;
        EXPECT_EQ(answer.Json()["code"], 2) << bad;
    }
    // A token past its lifetime.
    {
        auto store = OpenStore();
        store->Write([](server::Tx& tx) {
            tx.Exec("UPDATE tokens SET expires_at = ?", {1});
            tx.Commit();
        });
    }
    EXPECT_EQ(server->Post("user/info", info, token)["code"], 2);
    // The spec commands need none.
    EXPECT_TRUE(server->Post("spec/get_spec_data_version").is_array());
}

// The server's own clock decides when a token runs out; only a server started with the test
// clock lets anyone move that clock.
TEST_P(AccountTest, ATokenLastsItsLifetimeOnTheServersClock) {
    auto plain = StartServer(testing_server::DefaultServerEnv(), "plain");
    EXPECT_THROW(plain->AdvanceClock(std::chrono::hours(24)), std::runtime_error);
    plain->Stop();

    auto env = testing_server::DefaultServerEnv();
    env["BINGO_TEST_CLOCK"] = "1";
    env["BINGO_TOKEN_LIFETIME"] = "60";
    auto server = StartServer(env, "clocked");
    EXPECT_THROW(server->AdvanceClock(std::chrono::milliseconds(-1)), std::runtime_error);
    auto me = SignInGuest(*server, "device-a");
    const json info = {{"uid", me["user"]["uid"]}};
    server->AdvanceClock(std::chrono::seconds(58));  // stored to the second: a second to spare
    EXPECT_EQ(server->Post("user/info", info, me["token"])["code"], 0);
    server->AdvanceClock(std::chrono::seconds(3));
    EXPECT_EQ(server->Post("user/info", info, me["token"])["code"], 2);
}

TEST_P(AccountTest, SignInIsRateLimitedPerDeviceAndPerAddress) {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_LOGIN_PER_MINUTE_PER_DEVICE"] = "3";
    env["BINGO_LOGIN_PER_MINUTE_PER_ADDRESS"] = "5";
    auto server = StartServer(env);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(server->Post("user/login", Login(1, "device-a"))["code"], 0);
    EXPECT_EQ(server->Post("user/login", Login(1, "device-a"))["code"], 4);
    // Other devices from the same address share the address's five (a refused one took none).
    EXPECT_EQ(server->Post("user/login", Login(1, "device-b"))["code"], 0);
    EXPECT_EQ(server->Post("user/login", Login(1, "device-c"))["code"], 0);
    EXPECT_EQ(server->Post("user/login", Login(1, "device-d"))["code"], 4);
}

TEST_P(AccountTest, AdminResetStartsThePlayerOver) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    const std::string token = me["token"];
    EXPECT_EQ(server->Post("admin/reset_user", {{"password", "wrong"}}, token)["code"], 12);
    EXPECT_EQ(server->Post("admin/reset_user", {{"password", testing_server::kTestAdminPassword}}, token)["code"], 0);
    EXPECT_EQ(server->Post("user/info", {{"uid", me["user"]["uid"]}}, token)["code"], 2);  // its tokens went too
    auto fresh = SignInGuest(*server, "device-a");
    EXPECT_NE(fresh["user"]["uid"], me["user"]["uid"]);
    EXPECT_EQ(fresh["user"]["coin"], StartOption("USER_START_COIN"));
}

TEST_P(AccountTest, AdminResetIsRefusedWithoutAConfiguredPassword) {
    auto env = testing_server::DefaultServerEnv();
    env.erase("BINGO_ADMIN_PASSWORD");
    auto server = StartServer(env);
    auto me = SignInGuest(*server, "device-a");
    EXPECT_EQ(server->Post("admin/reset_user", {{"password", ""}}, me["token"])["code"], 11);
    EXPECT_EQ(server->Post("user/info", {{"uid", me["user"]["uid"]}}, me["token"])["code"], 0);
}

TEST_P(AccountTest, InfoAnswersAnotherPlayersRecord) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    auto other = SignInGuest(*server, "device-b");
    auto answer = server->Post("user/info", {{"uid", other["user"]["uid"]}}, me["token"]);
    ASSERT_EQ(answer["code"], 0);
    EXPECT_EQ(answer["data"]["user"], other["user"]);
}

TEST_P(AccountTest, SpecCommandsServeTheTenTables) {
    auto server = StartServer();
    auto versions = server->Post("spec/get_spec_data_version");
    ASSERT_TRUE(versions.is_array());
    ASSERT_EQ(versions.size(), 10u);
    auto all = server->Post("spec/get_spec_all_data");
    EXPECT_EQ(all["code"], 0);
    for (const auto& version : versions) {
        std::string name = version["table_name"];
        EXPECT_GE(version["table_version"].get<int>(), 1) << name;
        ASSERT_TRUE(all[name].is_array()) << name;
        EXPECT_EQ(all[name].size(), server::seed::Table(name)->size()) << name;
        EXPECT_EQ(server->Post("spec/get_spec_data", {{"data", name}}), all[name]) << name;
    }
    EXPECT_NE(server->Post("spec/get_spec_data", {{"data", "nothing"}})["code"], 0);
}

// A text member cut at a NUL by the database would name another account (and escape that
// account's sign-in limit): such a request is malformed.
TEST_P(AccountTest, ADeviceIdWithANulIsRefusedNotTakenForAnother) {
    auto server = StartServer();
    SignInGuest(*server, "victim-device");
    auto answer = server->PostRaw("user/login", R"({"device_id":"victim-device\u0000x","social_type":1})");
    EXPECT_EQ(answer.Json().value("code", -1), 1) << answer.body;
}

// Sign-ins refused as malformed cost no one's budget: an over-long device id is refused before
// it is counted, so it neither uses up the address's sign-ins nor grows the server's memory.
TEST_P(AccountTest, OverLongDeviceIdsAreRefusedBeforeTheyAreCounted) {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_LOGIN_PER_MINUTE_PER_ADDRESS"] = "5";
    auto server = StartServer(env);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(server->Post("user/login", Login(1, std::string(200, 'a' + i)))["code"], 1) << i;
    EXPECT_EQ(server->Post("user/login", Login(1, "device-a"))["code"], 0);

    const auto before = server->ResidentBytes();
    constexpr int kThreads = 8, kEach = 250;  // 2,000 ids of 60 KB: 120 MB if each were kept
    std::vector<std::thread> load;
    for (int t = 0; t < kThreads; ++t)
        load.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string id(60 * 1024, 'a');
                id += std::to_string(t * kEach + i);
                server->Post("user/login", Login(1, id));
            }
        });
    for (auto& t : load) t.join();
    EXPECT_LT(server->ResidentBytes() - before, 40 << 20);
}

// Sixty-four first sign-ins at once all get in, on either database; two at once from one
// device make one player.
TEST_P(AccountTest, ConcurrentFirstSignInsAllSucceed) {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_THREADS"] = "80";
    env["BINGO_LOGIN_PER_MINUTE_PER_ADDRESS"] = "100000";
    auto server = StartServer(env);
    constexpr int kPlayers = 64;
    std::atomic<bool> go{false};
    std::vector<json> answers(kPlayers);
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i)
        players.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            answers[i] = server->Post("user/login", Login(1, "opening-" + std::to_string(i / 2)));
        });
    go = true;
    for (auto& t : players) t.join();
    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_EQ(answers[i].value("code", -1), 0) << "sign-in " << i << ": " << answers[i];
        if (i % 2) {
            EXPECT_EQ(answers[i]["user"]["uid"], answers[i - 1]["user"]["uid"]) << "device " << i / 2;
        }
    }
}

// Password guesses are limited per address and per player: the sixth within the minute is
// refused whichever of the two it shares with the first five, even with the right password.
TEST_P(AccountTest, AdminPasswordGuessesAreThrottledPerAddressAndPerPlayer) {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_ADMIN_PER_MINUTE"] = "5";
    auto server = StartServer(env);
    const std::string a = SignInGuest(*server, "device-a")["token"];
    const std::string b = SignInGuest(*server, "device-b")["token"];
    auto reset = [&](const std::string& token, const std::string& from, const std::string& password) {
        testing_server::RawConnection connection(server->Port(), from);
        connection.Send(testing_server::PostRequest("admin/reset_user", json{{"password", password}}.dump(), token));
        return connection.ReadAnswer().Json().value("code", -1);
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reset(a, "127.0.0.1", "guess-" + std::to_string(i)), 12) << i;
    EXPECT_EQ(reset(a, "127.0.0.2", "guess-5"), 4) << "the same player from another address";
    EXPECT_EQ(reset(b, "127.0.0.1", "guess-6"), 4) << "another player from the same address";
    EXPECT_EQ(reset(a, "127.0.0.3", testing_server::kTestAdminPassword), 4) << "the right password, too late";
    EXPECT_EQ(reset(b, "127.0.0.3", "guess-7"), 12) << "a new address and player are not limited";
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
