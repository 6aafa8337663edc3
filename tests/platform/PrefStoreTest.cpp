/*
 * Checks a store that keeps the value of each key in a file of its own, in a plain and in an
 * obscured form. The typed tests run once per form and open the store again on the same directory
 * to stand for a restart. Damage is done from outside by rewriting the store's files; a damaged
 * key must then read as nullopt, leave other keys alone and accept a new write. The tests at the
 * end cover what belongs to one form only: readable file names and key limits for the plain one,
 * the device key file for the obscured one.
 */
#include "platform/PrefStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/AtomicFile.h"
#include "platform/ObscuredPrefStore.h"
#include "tests/kit/TempDir.h"

namespace platform {
namespace {

// Binary mode matters because the damage cases are computed from the exact bytes on disk.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a store reads it.
void Spill(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Both stores keep the same promises; each is opened fresh on its directory, as on a restart.
struct PlainStore {
    static PrefStore Open(const std::filesystem::path& dir) { return PrefStore(dir); }
};
// Opening this form gives a result that can hold an error, so the store has to be released from
// it.
struct SealedStore {
    static ObscuredPrefStore Open(const std::filesystem::path& dir) { return ObscuredPrefStore::Open(dir).Release(); }
};

// Kind supplies nothing but a static Open; a further store form joins the typed tests by adding
// such a struct to Kinds.
template <class Kind>
class PrefStores : public testing::Test {
protected:
    auto Open() { return Kind::Open(_dir.Path()); }
    testkit::TempDir _dir;
};

using Kinds = testing::Types<PlainStore, SealedStore>;
TYPED_TEST_SUITE(PrefStores, Kinds);

TYPED_TEST(PrefStores, ValuesSurviveARestart) {
    const std::string json = R"({"uid":"10002","nickname":"Zoë","grid":[[1,2],[3,4]]})";
    // The explicit length of 4 keeps the zero byte, where a plain C string would end after "a".
    // The byte 0xff is never valid UTF-8, so values have to be kept as raw bytes.
    std::string binary("a\0b\xff", 4);
    {
        auto store = this->Open();
        ASSERT_TRUE(store.Write("UserData", json));
        ASSERT_TRUE(store.Write("Blob", binary));
        ASSERT_TRUE(store.Write("Empty", ""));
    }
    auto store = this->Open();
    EXPECT_EQ(store.Read("UserData"), json);
    EXPECT_EQ(store.Read("Blob"), binary);
    // An empty value counts as stored and must stay distinct from a key never written, which gives
    // nullopt.
    EXPECT_EQ(store.Read("Empty"), "");
    EXPECT_EQ(store.Read("SettingData"), std::nullopt);
}

TYPED_TEST(PrefStores, AnOverwriteReplacesTheValueAndLeavesNoTempFile) {
    auto store = this->Open();
    ASSERT_TRUE(store.Write("SettingData", "old"));
    ASSERT_TRUE(store.Write("SettingData", "new"));
    EXPECT_EQ(store.Read("SettingData"), "new");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(store.PathFor("SettingData"))));
}

TYPED_TEST(PrefStores, ACrashBeforeTheRenameKeepsTheOldValue) {
    auto store = this->Open();
    ASSERT_TRUE(store.Write("SettingData", "old"));
    // What a crash between writing the temp file and renaming it leaves behind.
    Spill(AtomicFile::TempPathFor(store.PathFor("SettingData")), "half a new val");
    // The leftover temp file must neither be taken for the value nor stop the next write of the
    // same key.
    auto reopened = this->Open();
    EXPECT_EQ(reopened.Read("SettingData"), "old");
    ASSERT_TRUE(reopened.Write("SettingData", "new"));
    EXPECT_EQ(reopened.Read("SettingData"), "new");
}

TYPED_TEST(PrefStores, DamagedFilesReadAsMissingAndSpareTheOtherKeys) {
    struct Damage {
        const char* name;
        std::string (*apply)(const std::string& file);
    };
    // Well-formed JSON is among the cases because readable text is not enough: the file must be
    // one the store wrote. The grown case rules out ignoring extra bytes at the end.
    const Damage damages[] = {
        {"truncated", [](const std::string& f) { return f.substr(0, f.size() / 2); }},
        {"last byte lost", [](const std::string& f) { return f.substr(0, f.size() - 1); }},
        {"bit flipped",
         [](const std::string& f) {
             auto g = f;
             // One flipped bit in the middle leaves the length as it was, so only a check of the
             // content can notice it.
             g[g.size() / 2] ^= 0x10;
             return g;
         }},
        {"emptied", [](const std::string&) { return std::string(); }},
        {"foreign text", [](const std::string&) { return std::string("{\"uid\":\"10002\"}"); }},
        {"grown", [](const std::string& f) { return f + "x"; }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        auto store = this->Open();
        ASSERT_TRUE(store.Write("UserData", "user"));
        ASSERT_TRUE(store.Write("GameInfoData", "info"));
        auto path = store.PathFor("UserData");
        Spill(path, damage.apply(Slurp(path)));

        // A new instance has to read from disk, so nothing the writing instance might remember can
        // hide the damage.
        auto reopened = this->Open();
        EXPECT_EQ(reopened.Read("UserData"), std::nullopt);
        EXPECT_EQ(reopened.Read("GameInfoData"), "info");
        ASSERT_TRUE(reopened.Write("UserData", "fresh"));
        EXPECT_EQ(reopened.Read("UserData"), "fresh");
    }
}

TYPED_TEST(PrefStores, AFileMovedUnderAnotherKeysNameReadsAsMissing) {
    auto store = this->Open();
    ASSERT_TRUE(store.Write("UserData", "user"));
    ASSERT_TRUE(store.Write("SettingData", "settings"));
    // The copied file is intact, so an integrity check of its bytes alone would accept it; the
    // content has to be tied to the key it was written for.
    std::filesystem::copy_file(store.PathFor("UserData"), store.PathFor("SettingData"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(store.Read("SettingData"), std::nullopt);
    EXPECT_EQ(store.Read("UserData"), "user");
}

TYPED_TEST(PrefStores, KeysNeverNameAPathOutsideTheDirectory) {
    auto store = this->Open();
    for (const char* key : {"../escape", "/etc/passwd", "a/b", "..", ".", "IS_RATED"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.Write(key, key));
        EXPECT_EQ(store.PathFor(key).parent_path(), this->_dir.Path());
        EXPECT_EQ(store.Read(key), key);
    }
    // This is where "../escape" would end up if the key were joined to the directory as it stands.
    EXPECT_FALSE(std::filesystem::exists(this->_dir.Path().parent_path() / "escape.pref"));
    std::size_t files = std::distance(std::filesystem::directory_iterator(this->_dir.Path()), {});
    // Six keys need six files, so two keys sharing one would fail here. It is a lower bound
    // because the obscured store keeps its device key file in the same directory.
    EXPECT_GE(files, 6u);
}

TEST(PrefStore, KeepsTheRatingFlagUnderARecognisableName) {
    testkit::TempDir dir;
    PrefStore store(dir.Path());
    ASSERT_TRUE(store.Write("IS_RATED", "1"));
    EXPECT_EQ(store.PathFor("IS_RATED"), dir.Path() / "IS_RATED.pref");
    // Bad keys are refused through the return value: the empty one, and one a single byte over the
    // limit.
    EXPECT_FALSE(store.Write("", "x"));
    EXPECT_FALSE(store.Write(std::string(PrefStore::maxKeyBytes + 1, 'k'), "x"));
}

TEST(ObscuredPrefStore, FilesAtRestHoldNeitherKeysNorValuesInClear) {
    testkit::TempDir dir;
    auto store = ObscuredPrefStore::Open(dir.Path()).Release();
    const std::string keys[] = {"SpecData", "UserData", "SettingData", "GameInfoData"};
    for (const auto& key : keys) ASSERT_TRUE(store.Write(key, R"({"nickname":"PlainSight42","isMusicOn":true})"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
        auto name = entry.path().filename().string();
        auto bytes = Slurp(entry.path());
        // Every file is searched for all four keys, since its name must not tell which record it
        // holds.
        for (const auto& key : keys) {
            EXPECT_EQ(name.find(key), std::string::npos) << name;
            EXPECT_EQ(bytes.find(key), std::string::npos) << name;
        }
        EXPECT_EQ(bytes.find("PlainSight42"), std::string::npos) << name;
        EXPECT_EQ(bytes.find("isMusicOn"), std::string::npos) << name;
    }
    EXPECT_EQ(files, 5) << "four records and the device key";
}

TEST(ObscuredPrefStore, TheDeviceKeyIsMadeOnceAndKeptAcrossRestarts) {
    testkit::TempDir dir;
    ASSERT_TRUE(ObscuredPrefStore::Open(dir.Path()).Release().Write("UserData", "kept"));
    // Kept as bytes for the comparison below: reading "kept" shows the key still works, and equal
    // bytes show that the second open did not make a new one.
    auto keyFile = Slurp(ObscuredPrefStore::KeyFilePath(dir.Path()));
    EXPECT_EQ(ObscuredPrefStore::Open(dir.Path()).Release().Read("UserData"), "kept");
    EXPECT_EQ(Slurp(ObscuredPrefStore::KeyFilePath(dir.Path())), keyFile);
}

TEST(ObscuredPrefStore, AnotherDevicesKeyMakesOldValuesReadAsMissing) {
    testkit::TempDir mine, theirs;
    ASSERT_TRUE(ObscuredPrefStore::Open(mine.Path()).Release().Write("UserData", "mine"));
    ASSERT_TRUE(ObscuredPrefStore::Open(theirs.Path()).Release().Write("UserData", "theirs"));
    // Only the key file changes hands; the record still has the form it got under the first key.
    std::filesystem::copy_file(ObscuredPrefStore::KeyFilePath(theirs.Path()),
                               ObscuredPrefStore::KeyFilePath(mine.Path()),
                               std::filesystem::copy_options::overwrite_existing);
    auto store = ObscuredPrefStore::Open(mine.Path()).Release();
    EXPECT_EQ(store.Read("UserData"), std::nullopt);
    ASSERT_TRUE(store.Write("UserData", "fresh"));
    EXPECT_EQ(store.Read("UserData"), "fresh");
}

TEST(ObscuredPrefStore, ADamagedKeyFileIsReplacedAndTheStoreStartsFresh) {
    testkit::TempDir dir;
    ASSERT_TRUE(ObscuredPrefStore::Open(dir.Path()).Release().Write("UserData", "old"));
    Spill(ObscuredPrefStore::KeyFilePath(dir.Path()), "garbage");
    auto opened = ObscuredPrefStore::Open(dir.Path());
    // A broken key file is not an error on opening. The price is that records written under the
    // lost key read as missing.
    ASSERT_TRUE(opened) << opened.ErrorText();
    auto store = opened.Release();
    EXPECT_EQ(store.Read("UserData"), std::nullopt);
    ASSERT_TRUE(store.Write("UserData", "new"));
    // Opening once more proves that the replacement key was saved; a key held only in memory would
    // make "new" read as missing here.
    EXPECT_EQ(ObscuredPrefStore::Open(dir.Path()).Release().Read("UserData"), "new");
}

}  // namespace
}  // namespace platform
