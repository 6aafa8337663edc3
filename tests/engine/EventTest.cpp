/*
 * Exercises the event type's list of handlers: how a subscription is identified, replaced and
 * removed, and what a raise does when the list or an owner changes. Handlers are either member
 * functions bound to a component or lambdas filed under an owner pointer and a text key. The tests
 * raise an event with a number and read the effect from recorded values or counters.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Event.h"

namespace engine::test {
namespace {

struct BallArgs {
    int number;
};

class Board : public Component {
public:
    void OnBall(Object&, const BallArgs& a) { called.push_back(a.number); }
    std::vector<int> called;
};

class LobbyBoard : public Board {};

class Events : public testing::Test {
protected:
    // Comes before source and board, which are references to objects created in this engine's
    // scene.
    Engine engine;
    Event<BallArgs> ballGenerated;
    GameObject& source = engine.ActiveScene().CreateObject("Source");
    Board& board = engine.ActiveScene().CreateObject("Board").AddComponent<Board>();
};

TEST_F(Events, SubscribingTheSameHandlerAgainReplacesIt) {
    ballGenerated.Subscribe(&board, &Board::OnBall);
    ballGenerated.Subscribe(&board, &Board::OnBall);
    auto& other = engine.ActiveScene().CreateObject("Other").AddComponent<LobbyBoard>();
    ballGenerated.Subscribe(&other, &Board::OnBall);  // a handler inherited from a base class
    ballGenerated.Raise(source, {12});
    EXPECT_EQ(board.called, std::vector<int>{12});
    EXPECT_EQ(other.called, std::vector<int>{12});
    // Two entries remain from three subscriptions: one for board and one for other.
    EXPECT_EQ(ballGenerated.Count(), 2);
    ballGenerated.Unsubscribe(&board, &Board::OnBall);
    ballGenerated.Raise(source, {13});
    EXPECT_EQ(board.called, std::vector<int>{12});
}

TEST_F(Events, KeyedLambdasReplaceByOwnerAndKey) {
    int first = 0, second = 0, third = 0;
    // Only the address matters here: a plain int can serve as an owner.
    int owner = 0;
    ballGenerated.Subscribe(&owner, "count", [&](Object&, const BallArgs&) { ++first; });
    ballGenerated.Subscribe(&owner, "count", [&](Object&, const BallArgs&) { ++second; });
    ballGenerated.Subscribe(&owner, "other", [&](Object&, const BallArgs&) { ++third; });
    ballGenerated.Raise(source, {1});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1);
    ballGenerated.UnsubscribeAll(&owner);
    ballGenerated.Raise(source, {2});
    EXPECT_EQ(second + third, 2);
}

TEST_F(Events, HandlersMayUnsubscribeDuringRaise) {
    int owner = 0, calls = 0;
    ballGenerated.Subscribe(&owner, "a", [&](Object&, const BallArgs&) {
        ++calls;
        ballGenerated.Unsubscribe(&owner, "a");
        ballGenerated.Unsubscribe(&owner, "b");  // removed before its turn: not called
    });
    ballGenerated.Subscribe(&owner, "b", [&](Object&, const BallArgs&) { calls += 100; });
    ballGenerated.Raise(source, {1});
    ballGenerated.Raise(source, {2});
    // The first raise adds 1 and the second adds nothing; had "b" run in either, the total would
    // be over 100.
    EXPECT_EQ(calls, 1);
}

TEST_F(Events, DestroyedOwnersAreSkipped) {
    ballGenerated.Subscribe(&board, &Board::OnBall);
    Destroy(board.GetGameObject());
    // Destruction is carried out at the end of a frame, so a tick is needed before the owner is
    // gone. The fixture's board reference dangles from here on.
    engine.Tick(0.02f);
    ballGenerated.Raise(source, {5});  // would touch freed memory if it were called
    EXPECT_EQ(ballGenerated.Count(), 0);
}

}  // namespace
}  // namespace engine::test
