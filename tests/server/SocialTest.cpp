// Friends and messages between real players on one server.
#include <gtest/gtest.h>

#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using testing_server::ServerProcess;
using testing_server::ServerTest;
using testing_server::SignInGuest;

namespace {

// What a test needs to act as someone: the token signs the requests, the uid is what others name
// in theirs.
struct Player {
    std::string uid;
    std::string token;
};

// Each test gets a new fixture with its own server and three guests who are not friends yet. The
// helpers ask the server anew on each call, so a list or balance taken before a change has to be
// fetched again after it.
class SocialTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // would go on to start a server.
        if (IsSkipped()) return;
        _server = StartServer();
        // Pairs a pointer to each member with its device name, so the sign-in below fills the
        // fixture's own players.
        for (auto [player, device] : {std::pair{&_ann, "ann"}, std::pair{&_bob, "bob"}, std::pair{&_cy, "cy"}}) {
            auto data = SignInGuest(*_server, device);
            *player = {data["user"]["uid"], data["token"]};
        }
    }

    json Post(const Player& who, const char* command, const json& body = json::object()) {
        return _server->Post(command, body, who.token);
    }
    json Lists(const Player& who) { return Post(who, "user/friend_list")["data"]; }
    json Inbox(const Player& who) { return Post(who, "user/messages")["data"]["userMessages"]; }
    static std::vector<std::string> Uids(const json& list) {
        std::vector<std::string> uids;
        for (const auto& item : list) uids.push_back(item["uid"]);
        return uids;
    }
    int Balls(const Player& who) { return Post(who, "user/info", {{"uid", who.uid}})["data"]["user"]["ball"]; }

    // Returns void because the ASSERT macros need it; a failure in here ends this helper, not the
    // test that called it. It accepts the last message in b's inbox, so the request just sent must
    // be the last one there.
    void MakeFriends(const Player& a, const Player& b) {
        ASSERT_EQ(Post(a, "user/message_add_friend", {{"friend_uid", b.uid}})["code"], 0);
        auto inbox = Inbox(b);
        ASSERT_FALSE(inbox.empty());
        ASSERT_EQ(Post(b, "user/message_accept", {{"mid", inbox.back()["mid"]}})["code"], 0);
    }

    std::unique_ptr<ServerProcess> _server;
    Player _ann, _bob, _cy;
};

TEST_P(SocialTest, FriendRequestAcceptedMakesFriendsBothWays) {
    // The two other players; Ann is not recommended to herself.
    EXPECT_EQ(Uids(Lists(_ann)["friend_recommend_list"]).size(), 2u);
    ASSERT_EQ(Post(_ann, "user/message_add_friend", {{"friend_uid", _bob.uid}})["code"], 0);
    EXPECT_EQ(Uids(Lists(_ann)["friend_requested_list"]), std::vector{_bob.uid});
    EXPECT_EQ(Uids(Lists(_ann)["friend_recommend_list"]), std::vector{_cy.uid});
    // Asking twice sends one request.
    ASSERT_EQ(Post(_ann, "user/message_add_friend", {{"friend_uid", _bob.uid}})["code"], 0);

    auto inbox = Inbox(_bob);
    // The second request was answered with code 0 but left no second message.
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0]["type"], 1);
    EXPECT_EQ(inbox[0]["sender_uid"], _ann.uid);
    // Only the receiver can accept it.
    EXPECT_NE(Post(_cy, "user/message_accept", {{"mid", inbox[0]["mid"]}})["code"], 0);

    auto accepted = Post(_bob, "user/message_accept", {{"mid", inbox[0]["mid"]}});
    ASSERT_EQ(accepted["code"], 0);
    EXPECT_EQ(accepted["data"]["userMessage"]["type"], 1);
    EXPECT_EQ(accepted["data"]["userMessage"]["sender_uid"], _ann.uid);
    EXPECT_EQ(Uids(Lists(_ann)["friend_uid_list"]), std::vector{_bob.uid});
    EXPECT_EQ(Uids(Lists(_bob)["friend_uid_list"]), std::vector{_ann.uid});
    EXPECT_TRUE(Lists(_ann)["friend_requested_list"].empty());
    // The message is used up; Ann hears that Bob accepted.
    EXPECT_NE(Post(_bob, "user/message_accept", {{"mid", inbox[0]["mid"]}})["code"], 0);
    EXPECT_TRUE(Inbox(_bob).empty());
    ASSERT_EQ(Inbox(_ann).size(), 1u);
    EXPECT_EQ(Inbox(_ann)[0]["type"], 2);
    // Asking someone who is already a friend is refused, unlike asking twice while the request is
    // still open.
    EXPECT_NE(Post(_ann, "user/message_add_friend", {{"friend_uid", _bob.uid}})["code"], 0);
}

// Deleting must clear both sides: Bob's message goes, and so does Ann's open request, without
// making them friends.
TEST_P(SocialTest, DeletingAFriendRequestDeclinesIt) {
    ASSERT_EQ(Post(_ann, "user/message_add_friend", {{"friend_uid", _bob.uid}})["code"], 0);
    auto mid = Inbox(_bob)[0]["mid"];
    EXPECT_NE(Post(_ann, "user/message_delete", {{"mid", mid}})["code"], 0);  // not Ann's message
    ASSERT_EQ(Post(_bob, "user/message_delete", {{"mid", mid}})["code"], 0);
    EXPECT_TRUE(Inbox(_bob).empty());
    EXPECT_TRUE(Lists(_ann)["friend_requested_list"].empty());
    EXPECT_TRUE(Lists(_ann)["friend_uid_list"].empty());
}

TEST_P(SocialTest, AFriendCanBeAskedForABallOnceADay) {
    EXPECT_NE(Post(_ann, "user/message_request_bingo", {{"friend_uid", _bob.uid}})["code"], 0);  // not friends
    MakeFriends(_ann, _bob);
    ASSERT_EQ(Post(_ann, "user/message_request_bingo", {{"friend_uid", _bob.uid}})["code"], 0);
    // A second ask is refused, where a repeated friend request is accepted and ignored.
    EXPECT_NE(Post(_ann, "user/message_request_bingo", {{"friend_uid", _bob.uid}})["code"], 0);
    EXPECT_EQ(Uids(Lists(_ann)["friend_requested_bingo_list"]), std::vector{_bob.uid});
    // While the ask is open, Bob is listed among those asked for a ball and not in the plain
    // friend list.
    EXPECT_TRUE(Lists(_ann)["friend_uid_list"].empty());

    auto inbox = Inbox(_bob);
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0]["type"], 3);
    // Both balances are read before Bob accepts, so the checks below measure that step alone.
    const int annBalls = Balls(_ann);
    const int bobBalls = Balls(_bob);
    auto sent = Post(_bob, "user/message_accept", {{"mid", inbox[0]["mid"]}});
    ASSERT_EQ(sent["code"], 0);
    EXPECT_EQ(sent["data"]["userMessage"]["type"], 2);
    EXPECT_EQ(Balls(_ann), annBalls + 1);
    // The ball is a gift from the game: Ann gains one and Bob pays nothing.
    EXPECT_EQ(Balls(_bob), bobBalls);
}

// Runs each test above once for every backend the harness lists.
INSTANTIATE_TEST_SUITE_P(Backends, SocialTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
