// The analytics queue: kept across a restart, bounded with the oldest dropped and counted,
// sent one batch at a time, kept on failure and paused before it tries again.
#include "platform/QueuedAppEventLog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/kit/TempDir.h"

namespace {

using namespace std::chrono_literals;
using platform::BatchOutcome;

// Takes the place of the network. The sender records a batch and holds its callback until the test
// calls Answer, so a batch can stay under way as long as a test needs.
struct FakeServer {
    std::vector<platform::AppEventBatch> batches;
    std::function<void(BatchOutcome)> pending;
    platform::AppEventSender Sender() {
        // The lambda captures this, so the server must outlive the log. As a fixture member it
        // does, because the logs are locals of the test bodies.
        return [this](const platform::AppEventBatch& batch, std::function<void(BatchOutcome)> done) {
            batches.push_back(batch);
            pending = std::move(done);
        };
    }
    // The exchange empties pending before the callback runs, so a send started from inside the
    // callback could store its own. A batch must be waiting: calling an empty std::function
    // throws.
    void Answer(BatchOutcome outcome) { std::exchange(pending, nullptr)(outcome); }
};

// The parameters cover an integer, a string and a float, so the restart test compares each of
// these kinds after a trip through the file.
platform::AppEvent Event(const std::string& name, int n) {
    return {name, 1, {{"N", n}, {"TEXT", std::string("x")}, {"PRICE", 0.99f}}};
}

class QueuedAppEventLogTest : public testing::Test {
protected:
    std::unique_ptr<platform::QueuedAppEventLog> Open(platform::AppEventQueueSettings settings = {}) {
        return std::make_unique<platform::QueuedAppEventLog>(
            dir.Path() / "queue", server.Sender(), [] { return std::int64_t{1'700'000'000}; }, settings);
    }
    testkit::TempDir dir;
    FakeServer server;
    // Nothing sleeps in these tests; time for the pauses moves only through the value passed to
    // Poll, while the event stamp comes from the fixed clock given in Open.
    std::chrono::steady_clock::time_point t0{};
};

TEST_F(QueuedAppEventLogTest, EventsNotYetDeliveredSurviveARestartAndKeepTheirNumbersAndValues) {
    std::string source;
    {
        auto log = Open();
        source = log->Source();
        for (int i = 0; i < 3; ++i) log->LogAppEvent(Event("A", i));
    }
    auto log = Open();
    EXPECT_EQ(log->Source(), source);
    ASSERT_EQ(log->Queued(), 3u);
    log->Poll(t0);
    ASSERT_EQ(server.batches.size(), 1u);
    const auto& events = server.batches[0].events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]->seq, 3);
    EXPECT_EQ(events[2]->at, 1'700'000'000);
    EXPECT_EQ(events[2]->event.params, Event("A", 2).params);
    server.Answer(BatchOutcome::Delivered);
    log->LogAppEvent(Event("B", 9));
    // The log is closed before the file is opened again. Three events were delivered and one was
    // added since, which leaves 1.
    log.reset();
    EXPECT_EQ(Open()->Queued(), 1u) << "delivered events are gone after a restart; new ones number on";
}

TEST_F(QueuedAppEventLogTest, AFullQueueDropsTheOldestAndReportsHowManyWithTheNextBatch) {
    auto log = Open({.capacity = 3, .batchSize = 2});
    // Numbers start at 1, so five events in three places push out 1 and 2 and keep 3, 4 and 5. The
    // batch then takes 3 and 4.
    for (int i = 0; i < 5; ++i) log->LogAppEvent(Event("A", i));
    EXPECT_EQ(log->Queued(), 3u);
    EXPECT_EQ(log->Dropped(), 2);
    log->Poll(t0);
    ASSERT_EQ(server.batches.size(), 1u);
    EXPECT_EQ(server.batches[0].dropped, 2);
    EXPECT_EQ(server.batches[0].events.front()->seq, 3) << "the two oldest went";
    // Event 6 pushes out 3, which is part of the batch under way, and raises the drop count to 3.
    // Delivery removes 4, leaving 5 and 6, and takes off the 2 reported, leaving 1.
    log->LogAppEvent(Event("A", 5));  // the queue is full again while the batch is out
    server.Answer(BatchOutcome::Delivered);
    EXPECT_EQ(log->Dropped(), 1) << "the count sent is taken off, the drop since then stays";
    EXPECT_EQ(log->Queued(), 2u);
}

TEST_F(QueuedAppEventLogTest, OneBatchAtATimeKeptOnFailureAndTriedAgainAfterAGrowingPause) {
    auto log = Open({.batchSize = 2, .firstPause = 2000ms, .lastPause = 8000ms});
    for (int i = 0; i < 3; ++i) log->LogAppEvent(Event("A", i));
    log->Poll(t0);
    log->Poll(t0 + 10ms);
    ASSERT_EQ(server.batches.size(), 1u) << "a second batch waits for the first one's answer";
    server.Answer(BatchOutcome::Unreachable);
    log->Poll(t0 + 1999ms);
    EXPECT_EQ(server.batches.size(), 1u);
    // Answer carries no time, so the test allows for a pause counted from the last poll: 10 + 2000
    // = 2010 ms. After the second failure that gives 2010 + 4000 = 6010, between the polls at 5000
    // and 6100.
    log->Poll(t0 + 2010ms);
    ASSERT_EQ(server.batches.size(), 2u);
    EXPECT_EQ(server.batches[1].events.front()->seq, 1) << "the same events again";
    server.Answer(BatchOutcome::Unreachable);
    log->Poll(t0 + 5000ms);
    EXPECT_EQ(server.batches.size(), 2u) << "the pause doubled to 4 s";
    log->Poll(t0 + 6100ms);
    ASSERT_EQ(server.batches.size(), 3u);
    server.Answer(BatchOutcome::Delivered);
    log->Poll(t0 + 6110ms);
    ASSERT_EQ(server.batches.size(), 4u) << "after a delivery the next batch goes at once";
    EXPECT_EQ(server.batches[3].events.front()->seq, 3);
}

TEST_F(QueuedAppEventLogTest, ARefusedBatchLeavesTheQueueCountedAsDropped) {
    auto log = Open();
    log->LogAppEvent(Event("A", 1));
    log->Poll(t0);
    // Refused is final, where Unreachable keeps the events for another try.
    server.Answer(BatchOutcome::Refused);
    EXPECT_EQ(log->Queued(), 0u);
    EXPECT_EQ(log->Dropped(), 1);
}

TEST_F(QueuedAppEventLogTest, ADamagedFileStartsAnEmptyQueueAndDamagedLinesCountAsDropped) {
    {
        auto log = Open();
        for (int i = 0; i < 2; ++i) log->LogAppEvent(Event("A", i));
    }
    // The bad line follows two good ones and must cost only itself.
    std::ofstream(dir.Path() / "queue", std::ios::app) << "{not json\n";
    EXPECT_EQ(Open()->Dropped(), 1);
    // This time nothing usable is left, yet the log must open, empty and with a source name.
    std::ofstream(dir.Path() / "queue", std::ios::trunc) << "garbage";
    auto log = Open();
    EXPECT_EQ(log->Queued(), 0u);
    EXPECT_FALSE(log->Source().empty());
}

}  // namespace
