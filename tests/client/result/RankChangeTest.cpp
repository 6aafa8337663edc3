// The rank-change popup on the virtual clock: the player's row moving from the saved board
// to the one the player data holds, and no popup at all without a saved board.
#include <gtest/gtest.h>

#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/result/PopupChangeRank.h"
#include "client/result/ResultPopups.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UiServices.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "tests/kit/TempDir.h"

namespace {

// A window of ranks first..last around `mine`; the player's own row carries the player's uid.
PacketRankInfo Board(int first, int last, int mine, const std::string& uid) {
    // Scores fall by ten per rank, so rows stay sorted by score as well as by rank. Board(2, 22,
    // 12, "42") makes 21 rows, scored 980 down to 780, and only rank 12 is named "me" with uid
    // "42". The `mine` argument may lie outside the window; then no row belongs to the player.
    PacketRankInfo board;
    board.my_rank = mine;
    board.count_total_user = 100;
    for (int rank = first; rank <= last; ++rank) {
        PacketRankInfoItem row;
        row.rank = rank;
        row.score = 1000 - rank * 10;
        row.user_name = rank == mine ? "me" : "player" + std::to_string(rank);
        row.uid = rank == mine ? uid : std::to_string(rank);
        board.ranking_list.push_back(row);
    }
    return board;
}

// Members are destroyed in reverse order: the engine goes before the data managers its popups
// read, and those before the storage they were built on.
class RankChange : public testing::Test {
protected:
    void SetUp() override {
        storage = LocalStorage::Open(dir.Path() / "client").Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        // The same uid the tests pass to Board, which makes the `mine` row this player's.
        player->userData.uid = "42";
        engine.SetScreenSize({720, 1280});
        auto& services = engine.PersistentScene().CreateObject("Services");
        services.AddComponent<engine::EventSystem>();
        AddUiServices(services);
        engine.StepFrames(1);
        ResultPopups::Register(PopupList::Instance(), {nullptr, [] {}, [] {}});
        // The saved board is static and outlives the fixture. Clearing it here and in TearDown
        // keeps one test's board from opening a popup in the next.
        PopupChangeRank::prevRankInfo.reset();
    }
    void TearDown() override {
        PopupChangeRank::prevRankInfo.reset();
        // The shared pointers are cleared while both managers still exist, so none is left
        // dangling once the members go.
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
    }

    testkit::TempDir dir{"bingo-rank-change"};
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    engine::Engine engine;
    int closed = 0;
};

TEST_F(RankChange, WithoutASavedBoardNothingOpensAndTheFollowUpsStillRun) {
    player->gameInfo.rank_info = Board(2, 22, 12, "42");
    // No frame is stepped before `closed` is checked, so the callback has to run inside this call.
    EXPECT_EQ(PopupChangeRank::OpenIfSaved([this] { ++closed; }), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopupManager::Instance().OpenCount(), 0);
}

TEST_F(RankChange, TheRowCountsFromTheOldRankToTheNewOneThenThePopupCloses) {
    PopupChangeRank::prevRankInfo = Board(30, 50, 40, "42");
    player->gameInfo.rank_info = Board(2, 22, 12, "42");
    auto* popup = PopupChangeRank::OpenIfSaved([this] { ++closed; });
    ASSERT_NE(popup, nullptr);
    engine.StepFrames(1);

    // Seven blanks, ranks 2 to 50 (the gap 23-29 filled with guests), seven blanks.
    const auto& items = popup->rankScroll->Items();
    ASSERT_EQ(items.size(), 7u + 49u + 7u);
    // Rank r sits at index 7 + (r - 2), which also gives the centres checked below: rank 40 is
    // item 45 and rank 12 is item 17.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(items[7 + i].rank, 2 + i);
    EXPECT_EQ(items[7 + 25].user_name.rfind("guest_", 0), 0u) << "rank 27 is a filler row";
    EXPECT_EQ(popup->animationScrollItem->ShownRank(), 40);
    EXPECT_FLOAT_EQ(popup->rankScroll->Centre(), 7 + 38);

    // Open animation, growth 0.3 s, 28 ranks at 0.1 s: the count lands on 12 by then.
    engine.StepSeconds(0.2 + 0.3 + 1.4);
    const int halfway = popup->animationScrollItem->ShownRank();
    EXPECT_LT(halfway, 40);
    EXPECT_GT(halfway, 12);
    engine.StepSeconds(1.5);
    EXPECT_EQ(popup->animationScrollItem->ShownRank(), 12);
    EXPECT_FLOAT_EQ(popup->rankScroll->Centre(), 7 + 10);
    EXPECT_EQ(closed, 0);
    engine.StepSeconds(1.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopupManager::Instance().OpenCount(), 0);
}

TEST_F(RankChange, ANewRankOutsideTheListSkipsTheScrollButStillCloses) {
    PopupChangeRank::prevRankInfo = Board(30, 50, 40, "42");
    auto board = Board(2, 22, 12, "42");
    // The row at rank 12 still carries the player's uid, so a shown rank that stays at 40 proves
    // the target is taken from my_rank and not from the uid.
    board.my_rank = 99;  // not a row of any window
    player->gameInfo.rank_info = board;
    auto* popup = PopupChangeRank::OpenIfSaved([this] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // The 3 s would cover a full count of 28 ranks, so a scroll started by mistake would show as a
    // changed rank.
    engine.StepSeconds(0.2 + 0.3 + 3 + 1.2);
    EXPECT_EQ(popup->animationScrollItem->ShownRank(), 40);
    EXPECT_EQ(closed, 1);
}

}  // namespace
