// Whole matches on the virtual clock against the real bingo-server on a loopback port with a
// temporary SQLite file, signed in as a guest with the real login command.
#include <chrono>
#include <set>

#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsMatch.h"
#include "client/result/ResultTally.h"
#include "tests/client/play/PlayFixture.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace {

using play_test::PlayFixture;
using namespace testing_server;
using testkit::TempDir;

// How the player treats the called numbers.
enum class Daubs { Every, None, EveryWithOneMiss };

struct MatchCase {
    const char* name;
    int cards;
    Daubs daubs;
};

// The real seven-second balls; the test moves the server's clock on by the match's virtual time.
std::map<std::string, std::string> VirtualClockEnv() {
    auto env = DefaultServerEnv();
    env["BINGO_BALL_SECONDS"] = "7";
    env["BINGO_TEST_CLOCK"] = "1";
    return env;
}

class WholeMatch : public PlayFixture, public testing::WithParamInterface<MatchCase> {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path(),
                                                 VirtualClockEnv());
        Open("http://127.0.0.1:" + std::to_string(server->Port()));
        bool signedIn = false;
        NetRequestUserLogin::Request(1, "", "", [&](const ResPacketUserLogin& res) {
            if (NetRequestUserLogin::Refused(res)) return;
            net->SetToken(res.data.token);
            player->SetDataByPacketUserDataInfo(res.data.user);
            signedIn = true;
        });
        AwaitAnswers();
        ASSERT_TRUE(signedIn);
    }
    // The client's kept-alive connection goes first: the server, told to stop, waits for the
    // connections it still serves to close.
    void TearDown() override {
        NetworkManager::SetInstance(nullptr);
        net.reset();
        server.reset();
        PlayFixture::TearDown();
    }
    // Taps every called number on the cards not yet daubed, as a player would; with `oneMiss`
    // also one number that was never called, once.
    void DaubCalled(bool oneMiss) {
        auto* board = Locator().GeneratedNumbersManager();
        for (auto* cell : Cells()) {
            if (match.currentGameState != GameState::Playing) return;
            const int n = cell->GetNumber();
            if (n == 76 || daubed.count(cell)) continue;
            if (board->CheckIfNumberWasGenerated(n)) {
                daubed.insert(cell);
                Tap(*cell);
            } else if (oneMiss && !missedOnce) {
                missedOnce = true;
                Tap(*cell);
            }
        }
    }

    TempDir dir{"bingo-match"};
    std::unique_ptr<ServerProcess> server;
    std::set<Tarsel::Code::Infrastructure::Views::CardNumberView*> daubed;
    bool missedOnce = false;
};

TEST_P(WholeMatch, PlaysFromTheStartAnswerToTheResultRecords) {
    const auto& c = GetParam();
    OpenMatch(c.cards);
    ASSERT_TRUE(FramesUntil([this] { return UIManager::Instance().IsLoadingShown(); }, 100));
    const double startedAt = engine::Time::UnscaledTime();  // the start request is out
    const auto realStart = std::chrono::steady_clock::now();
    AwaitAnswers();
    ASSERT_TRUE(match.gameStartInfo);
    ASSERT_EQ(Cells().size(), 25u * c.cards);
    const int maxFrames = 80 * 350 + 5000;
    for (int i = 0; i < maxFrames && !Result(); ++i) {
        Frame();
        if (c.daubs != Daubs::None && i % 25 == 0) DaubCalled(c.daubs == Daubs::EveryWithOneMiss);
    }
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(match.currentGameState, GameState::Result);
    const auto& records = Result()->records;
    ASSERT_EQ(static_cast<int>(records.size()), c.cards);
    int checks = 0, misses = 0, exp = 0;
    for (const auto& record : records) {
        ASSERT_TRUE(record);
        for (const auto& item : record->items) {
            checks += item.sprite == "resultCheck" && item.number != 76;
            misses += item.missed;
        }
        exp += record->result.cardExp;
    }
    if (c.daubs == Daubs::None) {
        EXPECT_EQ(checks, 0);  // items may daub a number or two, but not one touch did
        EXPECT_GT(misses, 0);
        EXPECT_EQ(Gauge().Level(), 0);
    } else {
        EXPECT_GT(checks, 0);
        EXPECT_GT(exp, 0);
    }
    if (c.daubs == Daubs::EveryWithOneMiss) {
        EXPECT_TRUE(missedOnce);
        EXPECT_EQ(sounds.Count("bt_ingame_marking_miss"), 1);
    }
    // Power-ups used come from the stock the server gave, and only while playing.
    for (const auto& [kind, used] : match.usedItemsInGame) EXPECT_GT(used.count, 0) << kind;

    // The server takes what the match produced, given only the time the match really took:
    // its clock is moved on by the virtual time less the real time it has seen pass.
    const auto real = std::chrono::steady_clock::now() - realStart;
    const auto virtualTime = std::chrono::duration<double>(engine::Time::UnscaledTime() - startedAt);
    server->AdvanceClock(std::chrono::duration_cast<std::chrono::milliseconds>(virtualTime - real));
    std::vector<BingoUIData> cards;
    for (const auto& record : records) cards.push_back(*record);
    const auto tally = ResultTally::Count(cards, match, {}, engine::Random::Shared());
    const auto request = tally.Request(match);
    int code = -1;
    NetRequestGameEnd::Request(request, [&](const ResPacketGameEnd& res) { code = res.code; });
    AwaitAnswers();
    EXPECT_EQ(code, 0) << "score " << tally.score << ", marks " << tally.resultTotalmarkingCount << ", bingos "
                       << tally.resultTotalBingoCount << ", items " << tally.usedItemIndexList.size() << ", coins "
                       << match.addCoin << ", after " << virtualTime.count() << " s";
}

INSTANTIATE_TEST_SUITE_P(Matches, WholeMatch,
                         testing::Values(MatchCase{"one card daubing every call", 1, Daubs::Every},
                                         MatchCase{"two cards daubing every call", 2, Daubs::Every},
                                         MatchCase{"four cards daubing every call", 4, Daubs::Every},
                                         MatchCase{"four cards daubing nothing", 4, Daubs::None},
                                         MatchCase{"two cards with one failed daub", 2, Daubs::EveryWithOneMiss}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (auto& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
