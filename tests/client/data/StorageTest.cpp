/*
 * Checks what the local store keeps across a restart and how it looks on disk. Tests change the
 * player, settings, lobby or spec data, save where a separate call is needed, and call Restart()
 * to read everything back from the files. Four records must not be findable in the raw bytes,
 * while the rating flag sits in a plain store where its key can be found. Missing and unreadable
 * records both lead to the default values.
 */
#include "client/data/GlobalSetting.h"
#include "client/data/LocalKeys.h"
#include "tests/client/data/DataFixture.h"

#include <fstream>
#include <iterator>

namespace clienttest {
namespace {

class Storage : public DataFixture {
protected:
    // Every byte written under the data directory.
    std::string AllFileBytes() {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
            // File names count as stored text too, so a record key used as a file name would be
            // found.
            all += entry.path().filename().string();
        }
        return all;
    }
};

TEST_F(Storage, FreshInstallationStartsFromTheDefaults) {
    // The uid a player has when no record exists; the test for unreadable records expects the same
    // one.
    EXPECT_EQ(player->userData.uid, "10002");
    EXPECT_TRUE(player->settingData.isSFXOn);
    EXPECT_TRUE(player->settingData.isMusicOn);
    EXPECT_TRUE(player->settingData.isVoiceOn);
    EXPECT_EQ(player->gameInfo.rank_info.my_rank, 0);
    EXPECT_TRUE(player->friend_uid_list.empty());
    EXPECT_TRUE(player->userMessages.empty());
    EXPECT_TRUE(spec->data.specDataVersion.empty());
    EXPECT_TRUE(spec->data.specExp.empty());
    EXPECT_EQ(storage->IsRated(), 0);
}

TEST_F(Storage, FourRecordsAreUnreadableAtRest) {
    PacketUserDataInfo info;
    info.uid = "uid-at-rest";
    info.nickname = "NicknameAtRest";
    player->SetDataByPacketUserDataInfo(info);
    player->SaveSettingData();
    PacketGetGameInfo lobby;
    lobby.rank_info.my_rank = 4;
    lobby.rank_info.ranking_list.push_back(PacketRankInfoItem{"RankNameAtRest", "r", "", 4, 1});
    player->SetGameInfoData(lobby);
    spec->SetSpecOption({PacketSpecOption{1, "OPTION_AT_REST", "1"}});
    spec->SaveSpecData();

    std::string bytes = AllFileBytes();
    // The list mixes stored values, one JSON field name and the four record keys, so neither
    // contents, structure nor keys may show up in plain text.
    for (const char* secret :
         {"uid-at-rest", "NicknameAtRest", "RankNameAtRest", "OPTION_AT_REST", "isMusicOn", LocalKeys::SpecData,
          LocalKeys::UserData, LocalKeys::SettingData, LocalKeys::GameInfoData})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;

    // Reading the values back proves that they were written; otherwise the search above would also
    // pass on an empty directory.
    Restart();
    EXPECT_EQ(player->userData.nickname, "NicknameAtRest");
    EXPECT_EQ(player->gameInfo.rank_info.ranking_list.at(0).user_name, "RankNameAtRest");
    EXPECT_EQ(spec->GetSpecOptionValue("OPTION_AT_REST"), "1");
}

TEST_F(Storage, MusicSwitchSurvivesARestart) {
    // Changes memory only; the next call is what writes the settings record.
    player->settingData.isMusicOn = false;
    player->SaveSettingData();
    Restart();
    EXPECT_FALSE(player->settingData.isMusicOn);
    EXPECT_TRUE(player->settingData.isSFXOn);
}

TEST_F(Storage, RatingFlagLivesInThePlainStoreAndSurvivesARestart) {
    storage->SetRated(1);
    Restart();
    EXPECT_EQ(storage->IsRated(), 1);
    // The opposite of the four records above: here the key must appear in the raw bytes.
    EXPECT_NE(AllFileBytes().find(LocalKeys::IsRated), std::string::npos) << "kept in the plain store";
}

TEST_F(Storage, UnreadableRecordsStartNew) {
    // Each record fails in its own way: a number where the uid is text, text that is not JSON, and
    // a list where an object belongs. One bad record must not stop the others from loading.
    storage->WriteRecord(LocalKeys::UserData, R"({"uid": 5})");
    storage->WriteRecord(LocalKeys::SettingData, "not json");
    storage->WriteRecord(LocalKeys::GameInfoData, R"({"rank_info": []})");
    Restart();
    EXPECT_EQ(player->userData.uid, "10002");
    EXPECT_TRUE(player->settingData.isMusicOn);
    EXPECT_EQ(player->gameInfo.rank_info.count_total_user, 0);
}

TEST_F(Storage, StoredAccountRecordKeepsItsValuesAndRemembersThePreviousSignIn) {
    PacketUserDataInfo info;
    info.uid = "31";
    info.coin = 120;
    info.level = 7;
    info.total_exp = 900;
    info.last_access_datetime = protocol::ParseDateTime("2024-05-01T08:00:00Z");
    // A missing payment date must come back as missing, not as some default date.
    info.first_pay_datetime = std::nullopt;
    player->SetDataByPacketUserDataInfo(info);
    Restart();
    EXPECT_EQ(player->userData.uid, "31");
    EXPECT_EQ(player->userData.Coin(), 120);
    EXPECT_EQ(player->userData.Level(), 7);
    EXPECT_EQ(player->userData.TotalExp(), 900);
    // Loading moves the stored last access into the previous one, so after a restart it tells when
    // the player was last here.
    EXPECT_EQ(player->userData.prev_access_datetime, info.last_access_datetime);
    EXPECT_FALSE(player->userData.first_pay_datetime);
}

TEST(GlobalSettings, NameThePlatformOfTheStore) {
    EXPECT_EQ(GlobalSetting::FPS, 50);
    // Depends on the store market the build is set to; a build for another store needs another
    // expected name.
    EXPECT_STREQ(GlobalSetting::PlatformName(GlobalSetting::storeMarket), "Mobile Android");
    EXPECT_STREQ(GlobalSetting::PlatformName(StoreMarket::Unknown), "N/A");
    EXPECT_STREQ(GlobalSetting::PlatformName(StoreMarket::OneStore), "Mobile OneStore");
}

}  // namespace
}  // namespace clienttest
