/*
 * Plays whole start-up exchanges against a server with canned answers and checks both what was
 * requested and what ended up in the cache. Sync() runs one exchange and returns its outstanding
 * count; the tests change the served versions between runs and use Restart() to see what was
 * really stored. Failed exchanges show up in the lost list, and their callbacks do not run, which
 * keeps the count above zero and prevents the save. The sign-in test applies the same rule to
 * player data.
 */
#include "client/data/LocalKeys.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsSpec.h"
#include "protocol/WireNumbers.h"
#include "tests/client/data/DataFixture.h"
#include "tests/client/net/NetFixture.h"

namespace clienttest {
namespace {

constexpr const char* kVersions = "/api/v1/spec/get_spec_data_version";
constexpr const char* kAll = "/api/v1/spec/get_spec_all_data";

// The title scene's spec check, as it drives the transport and the spec manager: versions,
// then all tables or the changed ones, then save once every download is in.
class SpecSync : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        Restart();
    }

    // The manager is built on the storage, so it goes first, and the old storage is closed before
    // the same directory is opened again. Tests read tables right after this call, so constructing
    // the manager has to load the cache.
    void Restart() {
        spec.reset();
        storage.reset();
        storage = LocalStorage::Open(dir.Path()).Release();
        spec = std::make_unique<SpecDataManager>(*storage);
    }

    // Returns the downloads still outstanding when the exchanges are over (0: saved).
    int Sync() {
        spec->LoadSpecData();
        // Stays at -1 if the version request itself gets no usable answer, so that case is not
        // mistaken for a finished sync.
        int remain = -1;
        NetRequestGetSpecDataVersion::Request([&](const ResPacketGetSpecDataVersion& res) {
            // This already puts the new versions in memory, before any table has arrived. Saving
            // now would mark old tables as current, hence the counter.
            auto needed = spec->GetNeedDownloadDataList(res.data);
            // Every listed table is needed, so one request replaces many. An empty version list
            // also lands here, since 0 equals 0.
            if (needed.size() == res.data.size()) {
                remain = 1;
                NetRequestGetSpecData_All::Request([&](const ResPacketGetSpecData_All& all) {
                    spec->SetSpecAll(all);
                    --remain;
                });
                return;
            }
            // Set before the requests go out, because each answer subtracts one. With nothing
            // needed it is 0 at once and the save below still runs.
            remain = static_cast<int>(needed.size());
            for (const auto& name : needed) {
                if (name == "exp")
                    NetRequestGetSpecData_Exp::Request([&](const ResPacketGetSpecData_Exp& r) {
                        spec->SetSpecExp(r.spec_exp);
                        --remain;
                    });
                else if (name == "item")
                    NetRequestGetSpecData_Item::Request([&](const ResPacketGetSpecData_Item& r) {
                        spec->SetSpecItem(r.spec_item);
                        --remain;
                    });
                else
                    --remain;  // a table this stand-in does not fetch
            }
        });
        // The callbacks refer to local variables, so all answers must be delivered before this
        // function returns.
        PollAll();
        if (remain == 0) spec->SaveSpecData();
        return remain;
    }

    void ServeVersions(int expVersion, int itemVersion) {
        server.Answer(kVersions, {200, R"([{"seq":1,"table_name":"exp","table_version":)" + std::to_string(expVersion) +
                                           R"(},{"seq":2,"table_name":"item","table_version":)" +
                                           std::to_string(itemVersion) + "}]"});
    }

    int Count(const std::string& path) {
        int n = 0;
        // Compares whole paths: the single-table path is a prefix of the version path and must not
        // count it.
        for (const auto& p : server.Paths()) n += p == path;
        return n;
    }

    // The tables are complete whatever the code is, so a test can vary acceptance alone.
    static std::string AllTables(int code) {
        return R"({"code":)" + std::to_string(code) +
               R"(,"option":[],"exp":[{"level":1,"total_exp":0},{"level":2,"total_exp":100}],"item":[{"iid":1,"item_name":"Free Daub"}],)"
               R"("puzzle":[],"spin":[],"rank":[],"shop_coin":[],"shop_item":[],"shop_starter":[],"daily_mission":[]})";
    }

    // Declared first so that it is destroyed last, after the manager and the storage that use the
    // directory.
    testkit::TempDir dir;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
};

TEST_F(SpecSync, FirstLaunchFetchesAllTablesOnceThenNothing) {
    ServeVersions(1, 1);
    server.Answer(kAll, {200, AllTables(0)});
    // Both versions are new, so 2 of 2 are needed and the single all-tables request brings the
    // count from 1 to 0.
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Count(kAll), 1);
    EXPECT_EQ(Count("/api/v1/spec/get_spec_data"), 0);

    Restart();
    EXPECT_EQ(spec->data.specExp, (std::vector<int>{0, 100}));
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Count(kAll), 1) << "an up-to-date cache downloads nothing";
    EXPECT_EQ(Count(kVersions), 2);
}

TEST_F(SpecSync, OneChangedTableIsFetchedAloneAndTheOthersStay) {
    ServeVersions(1, 1);
    server.Answer(kAll, {200, AllTables(0)});
    ASSERT_EQ(Sync(), 0);
    // Only exp rises, so 1 of 2 is needed and the single-table branch is taken.
    ServeVersions(2, 1);
    server.AnswerTable("exp",
                       {200, R"([{"level":1,"total_exp":0},{"level":2,"total_exp":80},{"level":3,"total_exp":200}])"});
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Count("/api/v1/spec/get_spec_data"), 1);

    Restart();
    // The new table replaces the old one whole: level 2 drops from 100 to 80 and level 3 appears.
    EXPECT_EQ(spec->data.specExp, (std::vector<int>{0, 80, 200}));
    // No item table was downloaded in the second sync, so this row was carried over from the first
    // one.
    ASSERT_EQ(spec->data.specItem.size(), 1u);
    EXPECT_EQ(spec->data.specItem[0].item_name, "Free Daub");
    EXPECT_TRUE(spec->GetNeedDownloadDataList({Version("exp", 2), Version("item", 1)}).empty());
}

// A refused or unusable download applies and saves nothing: the cache keeps its tables and
// versions, so the next start-up asks for the same tables again.
struct FailedDownload {
    const char* name;
    Canned table;
};

class FailedDownloads : public SpecSync, public testing::WithParamInterface<FailedDownload> {};

TEST_P(FailedDownloads, LeaveTheCacheAsItWas) {
    ServeVersions(1, 1);
    server.Answer(kAll, {200, AllTables(0)});
    ASSERT_EQ(Sync(), 0);
    // The whole record is compared later, so a change to the versions alone would be noticed too.
    auto before = storage->ReadRecord(LocalKeys::SpecData);

    ServeVersions(2, 1);
    server.AnswerTable("exp", GetParam().table);
    // The exp callback never runs, so the count stays at 1 and the save is skipped.
    EXPECT_NE(Sync(), 0);
    EXPECT_EQ(lost.size(), 1u);
    EXPECT_EQ(storage->ReadRecord(LocalKeys::SpecData), before);

    Restart();
    EXPECT_EQ(spec->data.specExp, (std::vector<int>{0, 100}));
    // The stored version of exp is still 1, so 2 is newer and exp is asked for again; item matches
    // and is not.
    EXPECT_EQ(spec->GetNeedDownloadDataList({Version("exp", 2), Version("item", 1)}), std::vector<std::string>{"exp"});
}

// The first four answers arrive with HTTP status 200 and fail through their body; only the last
// fails through its status.
INSTANTIATE_TEST_SUITE_P(Spec, FailedDownloads,
                         testing::Values(FailedDownload{"refused_as_object", {200, R"({"code":9})"}},
                                         FailedDownload{"null", {200, "null"}},
                                         FailedDownload{"truncated", {200, R"([{"level":1,"total_exp":)"}},
                                         FailedDownload{"wrong_type", {200, R"([{"level":"one"}])"}},
                                         FailedDownload{"http_503", {503, "busy"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecSync, RefusedAllTablesAnswerIsNotAppliedUnderTheNewVersions) {
    ServeVersions(3, 3);
    // The body is readable and full of rows; the non-zero code alone makes it a refusal.
    server.Answer(kAll, {200, AllTables(4)});
    EXPECT_EQ(Sync(), 1);
    EXPECT_EQ(lost.size(), 1u);
    EXPECT_FALSE(storage->ReadRecord(LocalKeys::SpecData)) << "nothing saved";

    server.Answer(kAll, {200, AllTables(0)});
    // The first attempt left version 3 of both tables in memory. A restart discards that list, as
    // a new launch would.
    Restart();
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Count(kAll), 2) << "fetched again";
    EXPECT_EQ(spec->data.specExp, (std::vector<int>{0, 100}));
}

// A sign-in answer the client cannot read never reaches the player data: what is stored stays.
class SignIn : public SpecSync {};

TEST_F(SignIn, UnreadableAnswerLeavesTheStoredPlayerAsItWas) {
    PlayerDataManager player(*storage, *spec);
    PacketUserDataInfo known;
    known.uid = "stored-uid";
    known.coin = 50;
    player.SetDataByPacketUserDataInfo(known);
    auto before = storage->ReadRecord(LocalKeys::UserData);

    // Only the coin field has the wrong type; the code, token and uid are fine. The answer is
    // rejected as a whole, so neither the token nor the new uid is taken over.
    server.Answer("/api/v1/user/login", {200, R"({"code":0,"data":{"token":"t","user":{"uid":"new","coin":"lots"}}})"});
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "", [&](const ResPacketUserLogin& res) {
        player.SetDataByPacketUserDataInfo(res.data.user);
        net->SetToken(res.data.token);
    });
    PollAll();
    EXPECT_EQ(lost.size(), 1u);
    EXPECT_FALSE(net->HasToken());
    EXPECT_EQ(player.userData.Coin(), 50);
    EXPECT_EQ(storage->ReadRecord(LocalKeys::UserData), before);
}

}  // namespace
}  // namespace clienttest
