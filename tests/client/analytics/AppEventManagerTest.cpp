// Each event operation against a known player: the event's name, value to sum and whole
// parameter map, its own parameters and the player parameters it lists.
#include "client/analytics/AppEventManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "tests/kit/TempDir.h"

namespace {

using namespace std::chrono;
using Params = platform::AppEventParams;

// Stands in for the platform's event log and keeps the events in the order they were sent, so a
// test can check both their content and their sequence.
struct RecordingLog final : platform::AppEventLog {
    std::vector<platform::AppEvent> events;
    void LogAppEvent(platform::AppEvent event) override { events.push_back(std::move(event)); }
};

// Builds a UTC time to the minute. The tests set the device zone to UTC as well, so the hours
// written here are also the local hours the events report.
sys_seconds At(int y, unsigned m, unsigned d, int h, int min) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

// Wednesday 2024-03-06, 14:47 on the device, whose zone is UTC for the test.
const sys_seconds kNow = At(2024, 3, 6, 14, 47);

// A complete player, spec and match around one AppEventManager. Tests change the fields they care
// about before sending, because the parameters are taken from this state through pointers and
// callbacks.
struct World {
    // Members are destroyed in reverse order, so the event manager goes before the log and the
    // data it refers to, and the directory outlives the storage opened in it. Keep that order when
    // adding members.
    testkit::TempDir dir;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    GameDataManager match;
    bool inMatch = false;
    sys_seconds now = kNow;
    RecordingLog log;
    std::unique_ptr<AppEventManager> events;

    World() {
        // The zone must be set before any event is built, because weekday, time of day and day
        // counts are expected in UTC whatever the machine's own zone is.
        setenv("TZ", "UTC", 1);
        tzset();
        storage = LocalStorage::Open(dir.Path()).Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        PacketSpecPuzzle puzzle;
        // The same number as currentPuzzleNo below; the match cases rely on it to find the title
        // "Sunny Farm".
        puzzle.pid = 2;
        puzzle.puzzle_title = "Sunny Farm";
        puzzle.max_puzzle = 16;
        spec->SetSpecPuzzle({puzzle});
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        auto& u = player->userData;
        u.uid = "100123";
        u.level = 7;
        u.coin = 1500;
        u.reg_datetime = At(2024, 3, 4, 20, 0);          // two days and a bit ago
        // Expected as -1 days since the last purchase, not as the nearly twenty thousand days that
        // have passed since 1970.
        u.last_pay_datetime = At(1970, 1, 1, 0, 0);      // never bought
        // An access on an earlier day is what lets the daily status event go out; the same-day
        // test overrides this field.
        u.prev_access_datetime = At(2024, 3, 5, 22, 0);  // yesterday evening
        // Pairs of power-up id and count. The counts add up to 2 + 1 + 4 = 7, the expected
        // PLAYER_ITEM_AMOUNT, and ids 1 to 7 follow the order of the PLAYER_ITEM_REMAINS keys in
        // kPlayer.
        u.user_item = {{1, 2}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 4}, {7, 0}};
        // Rank, rank tier and spin tier get different numbers so that a parameter filled from the
        // wrong field shows up.
        player->gameInfo.rank_info.my_rank = 12;
        player->gameInfo.user_rank_tier.tier = 3;
        player->gameInfo.user_spin_tier = 2;
        // Two entries here and one in the requested list make the 3 that the ball request case
        // expects.
        player->friend_uid_list.resize(2);
        player->friend_requested_bingo_list.resize(1);
        // Layout and puzzle are set even though inMatch starts false, so the N/A cases show that
        // the scene decides and not a lack of match data.
        match.bingoCardsLayout = Tarsel::Code::Infrastructure::Layout::BingoCardsLayout::ThreeCards;
        match.currentPuzzleNo = 2;
        // Both callbacks capture this and read inMatch and now at each call. A test can therefore
        // change either one after construction, but a World must stay where it was built.
        events = std::make_unique<AppEventManager>(log, AppEventCommonParameters(
                                                            {.player = player.get(),
                                                             .spec = spec.get(),
                                                             .match = &match,
                                                             .inMatchScene = [this] { return inMatch; },
                                                             .now = [this] { return system_clock::time_point(now); }}));
    }
};

// The player parameters of the fixture's player, as the table of player parameters defines them.
const Params kPlayer = {
    {"PLAYER_UID", std::string("100123")},
    {"PLAYER_LOGGED_IN_AS", std::string("Guest")},
    {"DID_PLAYER_EVER_PAY", std::string("NO")},
    {"PLAYER_DAYS_SINCE_INSTALL", 2},  // 1.78 days + 1, whole part
    {"PLATFORM", std::string("Mobile Android")},
    {"PLAYER_ITEM_AMOUNT", 7},
    {"PLAYER_COIN", 1500},
    {"PLAYER_TOTAL_PURCHASE_COUNT", 0},
    {"FIRST_TIME_PURCHASE", std::string("YES")},
    {"PLAYER_ITEM_REMAINS_FREEDAUB", 2},
    {"PLAYER_ITEM_REMAINS_DOUBLEDAUB", 0},
    {"PLAYER_ITEM_REMAINS_CHEST", 1},
    {"PLAYER_ITEM_REMAINS_DOUBLEXP", 0},
    {"PLAYER_ITEM_REMAINS_DOUBLECOIN", 0},
    {"PLAYER_ITEM_REMAINS_INSTANWIN", 4},
    {"PLAYER_ITEM_REMAINS_MONEYSQUARE", 0},
    {"PLAYER_LEVEL", 7},
    {"PUZZLE_COMPLETED_COUNT", 0},
    {"PLAYER_RANKING", 12},
    {"PLAYER_TOTAL_SPENT_IN_DOLLAR", 0.0f},
    {"PLAYER_DAYS_SINCE_LAST_PURCHASE", -1},
    {"BINGO_CARD_TYPE", std::string("N/A")},
    {"PUZZLE_TYPE", std::string("N/A")},
    {"PLAYER_RANK_TIER", 3},
    {"TIME_STAMP_DAY", std::string("WED")},
    {"TIME_STAMP_TIME_IN_A_DAY", std::string("14:30")},
};

// The named player parameters of kPlayer (or of `over`, where it has the key) with the own ones.
Params With(std::initializer_list<const char*> common, Params own, const Params& over = {}) {
    // Only keys named in common are looked up, so an entry of over that is not listed there has no
    // effect. The result starts from the event's own parameters, and a listed key replaces an own
    // one of the same name.
    for (const char* key : common) {
        auto it = over.find(key);
        // at throws for a key missing from kPlayer, so a mistyped name in a case cannot quietly
        // become an empty expectation.
        own[key] = it != over.end() ? it->second : kPlayer.at(key);
    }
    return own;
}

// One row of the event table: rule becomes the test's name, setUp may be null when the standard
// player will do, and send makes the call under test. The last three fields are the complete
// expected event.
struct EventCase {
    const char* rule;
    std::function<void(World&)> setUp;
    std::function<void(AppEventManager&)> send;
    const char* name;
    float value;
    Params params;
};

// What the fixture's match gives inside the match scene: ThreeCards is reported as the number 3,
// and puzzle 2 by its title. Passed to With as over, it replaces the two N/A entries of kPlayer.
const Params kInMatch = {{"BINGO_CARD_TYPE", 3}, {"PUZZLE_TYPE", std::string("Sunny Farm")}};

class AppEventOperation : public testing::TestWithParam<EventCase> {};

// Every case gets its own World, so changes made by setUp to the player or scene end with the
// case. Static state is the exception and has to be put back by the case itself.
TEST_P(AppEventOperation, SendsItsNameValueAndParameters) {
    const auto& c = GetParam();
    World world;
    // A nullptr in the table makes an empty std::function, and calling that would throw.
    if (c.setUp) c.setUp(world);
    c.send(*world.events);
    // Has to stop the test on failure, because the next line indexes the first event.
    ASSERT_EQ(world.log.events.size(), 1u);
    const auto& event = world.log.events[0];
    EXPECT_EQ(event.name, c.name);
    EXPECT_EQ(event.valueToSum, c.value);
    // Compares whole maps, so an extra parameter fails the case just as a missing or wrong one
    // does, and so does a value of another type, such as the text "3" for the number 3.
    EXPECT_EQ(event.params, c.params);
    // What the device sends, the server takes: every key is one the table lists for the event.
    const auto* known = protocol::events::Find(event.name);
    ASSERT_NE(known, nullptr);
    // The key is printed on failure, since the loop would otherwise not tell which parameter the
    // protocol's table lacks.
    for (const auto& [key, value] : event.params) EXPECT_TRUE(protocol::events::Allows(*known, key)) << key;
}

void InMatch(World& w) { w.inMatch = true; }

// Coin events carry the amount as their value to sum (250 earned, 900 spent), while the other
// cases expect 1 and put amounts in the parameters. The spin cases pass spin type, coin price,
// prize type, prize index and prize amount. Type 1 reports the price of 300 and the player's tier
// 2; type 0 reports 0 for both although 300 is passed; type 5 reports "etc" and no coins but keeps
// tier 2. Prize type 3 reports index 8 whatever index was passed, and prize type 9 leaves out both
// REWARD_TYPE and REWARD_INDEX.
INSTANTIATE_TEST_SUITE_P(
    Table, AppEventOperation,
    testing::Values(
        EventCase{"game start in the match scene carries the layout and the puzzle title", InMatch,
                  [](auto& e) { e.SendAppEventGameStart(); }, "BINGO_STARTED", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "DID_PLAYER_EVER_PAY", "PLAYER_LEVEL",
                        "BINGO_CARD_TYPE", "PLAYER_DAYS_SINCE_INSTALL", "PLAYER_ITEM_AMOUNT", "PUZZLE_TYPE"},
                       {}, kInMatch)},
        EventCase{"level up outside the match scene says N/A for layout and puzzle", nullptr,
                  [](auto& e) { e.SendAppEventLevelUp(LevelUpWhere::DailySpin); }, "LEVEL_UP", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PUZZLE_TYPE", "PLAYER_LEVEL",
                        "BINGO_CARD_TYPE"},
                       {{"LEVEL_UP_WHERE", std::string("DailySpin")}})},
        EventCase{"coins earned sum their amount; the source's underscores become spaces", nullptr,
                  [](auto& e) { e.SendAppEventCoinEarned(250, ItemEarnedBy::Package_Product); }, "COIN_EARNED", 250,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PLAYER_COIN", "PLAYER_TOTAL_PURCHASE_COUNT"},
                       {{"HOW_MANY_COINS", 250}, {"COIN_EARNED_BY", std::string("Package Product")}})},
        EventCase{"an item earned by nothing named says N/A, an unknown item its number", nullptr,
                  [](auto& e) { e.SendAppEventIngameItemEarned(9, 2, ItemEarnedBy::NULL_); }, "INGAME_ITEM_EARNED", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM"}, {{"ITEM_TYPE", std::string("9")},
                                                                           {"HOW_MANY_ITEMS", 2},
                                                                           {"ITEM_EARNED_BY", std::string("N/A")}})},
        EventCase{"a coin package is reported with its coin amount in the product type", nullptr,
                  [](auto& e) {
                      // The 1200 coins must appear twice, as HOW_MANY_COINS and inside "Regular
                      // 1200Coin". The balance before the event stays at the fixture's 1500, so
                      // the bought coins must not be added to it.
                      SpecShopCoin row;
                      row.coin = 1200;
                      row.price = 4.99;
                      e.SendAppEventCoinPurchase(row, ShopHowToOpen::Buy_PowerUP);
                  },
                  "COINS_PURCHASE", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PLAYER_DAYS_SINCE_INSTALL",
                        "PLAYER_DAYS_SINCE_LAST_PURCHASE", "PLAYER_TOTAL_PURCHASE_COUNT", "FIRST_TIME_PURCHASE"},
                       {{"HOW_MANY_COINS", 1200},
                        {"PRICE_IN_DOLLAR", 4.99f},
                        {"PRODUCT_TYPE", std::string("Regular 1200Coin")},
                        {"NEEDED_COINS_FOR_WHAT", std::string("Buy PowerUP")},
                        {"PLAYER_COIN_BALANCE_BEFORE_EVENT", 1500}})},
        EventCase{"a coin spin with an item prize", nullptr,
                  [](auto& e) { e.SendAppEventSpinCollect(1, 300, 1, 4, 2, LobbySpinAccessedBy::Icon_in_Lobby); },
                  "SPIN_COLLECTED", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "DID_PLAYER_EVER_PAY"},
                       {{"SPIN_COST", std::string("Coin")},
                        {"SPIN_COIN", 300},
                        {"STEP_TIER", 2},
                        {"REWARD_TYPE", std::string("item")},
                        {"REWARD_INDEX", 4},
                        {"REWARD_AMOUNT", 2},
                        {"ACCESSED_BY", std::string("Icon in Lobby")}})},
        EventCase{"a free spin costs no coins, has tier 0, and an experience prize is index 8", nullptr,
                  [](auto& e) { e.SendAppEventSpinCollect(0, 300, 3, 1, 50, LobbySpinAccessedBy::Automatic_Popup); },
                  "SPIN_COLLECTED", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "DID_PLAYER_EVER_PAY"},
                       {{"SPIN_COST", std::string("Free")},
                        {"SPIN_COIN", 0},
                        {"STEP_TIER", 0},
                        {"REWARD_TYPE", std::string("exp")},
                        {"REWARD_INDEX", 8},
                        {"REWARD_AMOUNT", 50},
                        {"ACCESSED_BY", std::string("Automatic Popup")}})},
        EventCase{"an unknown spin type and prize type add neither reward key", nullptr,
                  [](auto& e) { e.SendAppEventSpinCollect(5, 300, 9, 1, 1, LobbySpinAccessedBy::ETC); },
                  "SPIN_COLLECTED", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "DID_PLAYER_EVER_PAY"},
                       {{"SPIN_COST", std::string("etc")},
                        {"SPIN_COIN", 0},
                        {"STEP_TIER", 2},
                        {"REWARD_AMOUNT", 1},
                        {"ACCESSED_BY", std::string("ETC")}})},
        EventCase{"the first video of a player says so", nullptr,
                  [](auto& e) { e.SendAppEventAdWatchingCompleted(AdWatchingAccessedBy::Daily_Spin); },
                  "REWARD_AD_WATCHING_COMPLETED", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PLAYER_DAYS_SINCE_INSTALL",
                        "DID_PLAYER_EVER_PAY"},
                       {{"FIRST_AD_WATCHING", std::string("YES")}, {"ACCESSED_BY", std::string("Daily Spin")}})},
        EventCase{"a social player is known by the social id and counts as a payer once it bought",
                  [](World& w) {
                      // The social id takes the place of uid in PLAYER_UID, and one purchase turns
                      // DID_PLAYER_EVER_PAY to YES. The case passes both as overrides to With,
                      // while the install count still comes from kPlayer.
                      w.player->userData.fb_uid = "fb-77";
                      w.player->userData.pay_count = 1;
                  },
                  [](auto& e) { e.SendAppEventFacebookLogin(FacebookLoginWhere::Title); }, "FACEBOOK_LOGIN", 1,
                  With({"PLAYER_UID", "DID_PLAYER_EVER_PAY", "PLAYER_DAYS_SINCE_INSTALL"},
                       {{"FROM_WHERE", std::string("Title")}},
                       {{"PLAYER_UID", std::string("fb-77")}, {"DID_PLAYER_EVER_PAY", std::string("YES")}})},
        EventCase{"coins spent on power-ups name the count", nullptr,
                  [](auto& e) { e.SendAppEventCoinConsumed(900, CoinConsumedBy::PowerUpItem, 3); }, "COIN_CONSUMED",
                  900,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PLAYER_TOTAL_PURCHASE_COUNT", "PLAYER_LEVEL"},
                       {{"HOW_MANY_COINS", 900}, {"COIN_CONSUMED_TYPE", std::string("PowerUpItem x 3")}})},
        EventCase{
            "a match cleared in the match scene", InMatch, [](auto& e) { e.SendAppEventGameCleared(4, 320); },
            "BINGO_CLEARED", 1,
            With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "BINGO_CARD_TYPE", "PUZZLE_TYPE", "PLAYER_RANKING"},
                 {{"PLAYER_ITEM_USED_COUNT", 4}, {"ITEM_USED_TYPE", std::string("AUTO")}, {"PLAYER_SCORE (EXP)", 320}},
                 kInMatch)},
        EventCase{"the daily status of a player last seen yesterday carries every remains count", nullptr,
                  [](auto& e) { e.SendAppEventDailyPlayerStatus(); }, "DAILY_PLAYER_STATUS", 1,
                  With({"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PLAYER_DAYS_SINCE_INSTALL", "PLAYER_COIN",
                        "PLAYER_LEVEL", "PLAYER_TOTAL_PURCHASE_COUNT", "DID_PLAYER_EVER_PAY", "PUZZLE_COMPLETED_COUNT",
                        "PLAYER_ITEM_REMAINS_FREEDAUB", "PLAYER_ITEM_REMAINS_DOUBLEDAUB", "PLAYER_ITEM_REMAINS_CHEST",
                        "PLAYER_ITEM_REMAINS_DOUBLEXP", "PLAYER_ITEM_REMAINS_DOUBLECOIN",
                        "PLAYER_ITEM_REMAINS_INSTANWIN", "PLAYER_ITEM_REMAINS_MONEYSQUARE", "PLAYER_ITEM_AMOUNT",
                        "PLAYER_TOTAL_SPENT_IN_DOLLAR", "PLAYER_DAYS_SINCE_LAST_PURCHASE"},
                       {})},
        EventCase{"a ball request names where the friends popup was opened and the balls held",
                  [](World& w) {
                      // Five balls are expected back as COUNT_OF_BALLS, and the text set on the
                      // next line as WHERE.
                      w.player->user_ball = 5;
                      AppEventManager::whereBingoBallRequest = "DailyBingo";
                  },
                  [](auto& e) {
                      // whereBingoBallRequest is static and outlives this World, so it is set to
                      // "Lobby" again once the event is logged; otherwise "DailyBingo" would leak
                      // into later tests in the same process.
                      e.SendAppEventDailyBingoBallRequest();
                      AppEventManager::whereBingoBallRequest = "Lobby";
                  },
                  "DAILYBINGO_BALL_REQUEST", 1,
                  With(
                      {"PLAYER_UID", "PLAYER_LOGGED_IN_AS", "PLATFORM", "PLAYER_LEVEL", "DID_PLAYER_EVER_PAY",
                       "PLAYER_DAYS_SINCE_INSTALL"},
                      {{"PLAYER_NUMBER_OF_FRINEDS", 3}, {"WHERE", std::string("DailyBingo")}, {"COUNT_OF_BALLS", 5}})}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a coin spin
        // with an item prize" becomes a_coin_spin_with_an_item_prize. Names must also be unique,
        // so two rules may not differ in punctuation alone.
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (const char* c = info.param.rule; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(AppEventDailyStatus, IsNotSentForASecondSignInOnTheSameDay) {
    World world;
    // 08:00 on the day of kNow. The calendar day counts here, not the hours since: the fixture's
    // default, 22:00 the evening before, does let the event through.
    world.player->userData.prev_access_datetime = At(2024, 3, 6, 8, 0);
    world.events->SendAppEventDailyPlayerStatus();
    EXPECT_TRUE(world.log.events.empty());
}

// One stored date with the count expected at kNow. The kind matters because the same date can be a
// real day for one count and "never" for another.
struct DayCase {
    const char* rule;
    protocol::DateTime stored;
    AppEventCommonParameters::DayCountOf kind;
    int expected;
};

class DayCount : public testing::TestWithParam<DayCase> {};

TEST_P(DayCount, CountsAsTheEventsDo) {
    // No World is built here, so the test has to set the zone itself before counting.
    setenv("TZ", "UTC", 1);
    tzset();
    const auto& c = GetParam();
    EXPECT_EQ(AppEventCommonParameters::DayCount(c.stored, kNow, c.kind), c.expected);
}

using Of = AppEventCommonParameters::DayCountOf;
// Install counts are elapsed days plus one, cut to a whole number: yesterday at 21:00 is 0.74 + 1,
// giving 1, and 60 hours ago is 2.5 + 1, giving 3. Earlier today would give 1 by that sum but must
// be 0, as must a future date. For the last purchase, 1970 and no date both mean never and give
// -1; for the install count 1970 is an ordinary date, 19788.6 + 1, giving 19789.
INSTANTIATE_TEST_SUITE_P(Rules, DayCount,
                         testing::Values(DayCase{"earlier today", At(2024, 3, 6, 0, 5), Of::Install, 0},
                                         DayCase{"yesterday evening", At(2024, 3, 5, 21, 0), Of::Install, 1},
                                         DayCase{"two and a half days ago", At(2024, 3, 4, 2, 47), Of::Install, 3},
                                         DayCase{"in the future", At(2024, 3, 9, 0, 0), Of::Install, 0},
                                         DayCase{"no purchase recorded", At(1970, 1, 1, 0, 0), Of::LastPurchase, -1},
                                         DayCase{"no purchase at all", std::nullopt, Of::LastPurchase, -1},
                                         DayCase{"a login before year 1000", At(1, 1, 1, 0, 0), Of::LastLogin, -1},
                                         DayCase{"1970 is a date for the install count", At(1970, 1, 1, 0, 0),
                                                 Of::Install, 19789}),
                         [](const auto& info) {
                             // Same rule as for the event cases: anything but letters and digits
                             // becomes an underscore.
                             std::string name;
                             for (const char* c = info.param.rule; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(AppEventTimeOfDay, RoundsTheMinutesDownToHalfHoursWithTwoDigits) {
    World world;
    // Five past nine tests both halves of the rule, the rounding down to 00 and the leading zero
    // of the hour. The other half hour is covered by kPlayer, where 14:47 gives "14:30".
    world.now = At(2024, 3, 6, 9, 5);
    world.events->SendAppEventFriendsCall();
    ASSERT_EQ(world.log.events.size(), 1u);
    EXPECT_EQ(world.log.events[0].params.at("TIME_STAMP_TIME_IN_A_DAY"), platform::AppEventValue(std::string("09:00")));
}

// A match's new pieces in the order the result shows them: each is earned, and the puzzle is
// completed once, by the piece that fills it (not by every piece once the count is full).
TEST(AppEventPuzzlePieces, ThePuzzleIsCompletedOnceByThePieceThatFillsIt) {
    // heldBefore is the number of pieces owned before the match, pieces are the new ones in the
    // order shown, and expected lists event names in sending order.
    struct Case {
        const char* rule;
        int heldBefore;
        std::vector<int> pieces;
        std::vector<std::string> expected;
    };
    // The puzzle has 16 pieces. With 13 held, the three new ones bring the count to 14, 15 and 16,
    // so only the third completes it, and its completed event comes before its earned event. Piece
    // 0 in the last case checks that index 0 counts as a piece.
    const Case cases[] = {
        {"short of full", 10, {3, 7}, {"JIGSAW_PUZZLE_EARNED", "JIGSAW_PUZZLE_EARNED"}},
        {"the last three pieces",
         13,
         {4, 9, 15},
         {"JIGSAW_PUZZLE_EARNED", "JIGSAW_PUZZLE_EARNED", "JIGSAW_PUZZLE_COMPLETED", "JIGSAW_PUZZLE_EARNED"}},
        {"the last piece alone", 15, {0}, {"JIGSAW_PUZZLE_COMPLETED", "JIGSAW_PUZZLE_EARNED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        World world;
        // Passes the count including the current piece, as it stands after each one: 14, then 15,
        // then 16 for the second case. Passing the final count every time would have each piece
        // fill the puzzle.
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            world.events->SendAppEventPuzzlePieceUnlocked(c.pieces[i], c.heldBefore + static_cast<int>(i) + 1, 16);
        // Comparing the full list of names checks number and order together, so a second completed
        // event cannot slip by.
        std::vector<std::string> names;
        for (const auto& e : world.log.events) names.push_back(e.name);
        EXPECT_EQ(names, c.expected);
        for (const auto& e : world.log.events) {
            if (e.name == "JIGSAW_PUZZLE_COMPLETED") {
                // The completed event names the piece that filled the puzzle, which is the last of
                // the case: 15 in the second and 0 in the third.
                EXPECT_EQ(e.params.at("JIGSAW_PUZZLE_INDEX"), platform::AppEventValue(c.pieces.back()));
            }
        }
    }
}

// A reward list reports its coins and power-ups by kind and nothing for experience or balls.
TEST(AppEventRewards, ReportsCoinsAndPowerUpsOnly) {
    World world;
    // Each entry is prize type, power-up id and amount: 300 coins, two of power-up 4, 50
    // experience and 5 balls. The source applies to the whole list.
    world.events->SendAppEventRewards({{2, 0, 300}, {1, 4, 2}, {3, 0, 50}, {4, 0, 5}},
                                      ItemEarnedBy::Purchased_with_Coins);
    // Two events for four rewards shows that the last two were skipped, and makes the indexing
    // below valid.
    ASSERT_EQ(world.log.events.size(), 2u);
    EXPECT_EQ(world.log.events[0].name, "COIN_EARNED");
    EXPECT_EQ(world.log.events[0].valueToSum, 300);
    EXPECT_EQ(world.log.events[0].params.at("COIN_EARNED_BY"),
              platform::AppEventValue(std::string("Purchased with Coins")));
    // Second because the events follow the order of the list.
    EXPECT_EQ(world.log.events[1].name, "INGAME_ITEM_EARNED");
    // Id 4 is reported by its name; an id without one is sent as its number, as the case with item
    // 9 shows.
    EXPECT_EQ(world.log.events[1].params.at("ITEM_TYPE"), platform::AppEventValue(std::string("DoubleXP")));
    EXPECT_EQ(world.log.events[1].params.at("HOW_MANY_ITEMS"), platform::AppEventValue(2));
}

}  // namespace
