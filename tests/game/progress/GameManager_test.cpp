// [GameManager] Progress record: first start, edited records, missing date, older unencoded form, unreadable
// data.
#include "game/progress/GameManager.h"

#include <gtest/gtest.h>

#include "game/progress/Ticks.h"
#include "game/ui/ResultText.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/Md5Vectors.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

namespace {

using Game::DataSaveModule;
using Game::GameManager;
using Game::SafeInt;

// A solve as its owner judges it: `kept` of `made` moves against `shortest`.
Game::LevelResult Won(int made, int kept, int shortest) {
    return {kept, shortest, Game::StarsFor(kept, shortest), made};
}

class GameManagerTest : public ::testing::Test {
  protected:
    GameManagerTest() { Engine::Log::SetConsole(false); }
    ~GameManagerTest() override { Engine::Log::SetConsole(true); }

    // Stores a record the way the current version does, with a matching digest.
    void StoreEncoded(const DataSaveModule& record) {
        const std::string json = record.ToJson();
        prefs.SetString(Game::kSaveDataKey, Engine::Base64Encode(json));
        prefs.SetString(Game::kSaveHashKey, GameManager::Md5Sum(json + record.levelMax.ToString()));
    }
    std::string StoredJson() const { return Engine::Base64Decode(prefs.GetString(Game::kSaveDataKey)).value_or(""); }
    DataSaveModule StoredRecord() const { return *DataSaveModule::FromJson(StoredJson()).value; }
    bool StoredDigestMatches() const {
        const DataSaveModule stored = StoredRecord();
        return prefs.GetString(Game::kSaveHashKey) == GameManager::Md5Sum(StoredJson() + stored.levelMax.ToString());
    }
    // A record as saved a while ago at level `level`.
    static DataSaveModule SavedAt(int level, int openGameCount = 3) {
        DataSaveModule record;
        record.openGameCount = openGameCount;
        record.levelMax = SafeInt(level);
        record.isMusicOn = false;
        record.date = 637'000'000'000'000'000;
        record.todayDate = 638'000'000'000'000'000;
        record.numBlockInDayCount = record.todayDate + level;
        return record;
    }

    Engine::LogCapture log;
    TestSupport::TempDir dir;
    Engine::PlayerPrefs prefs{dir / "prefs.json"};
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::playerPrefs, &prefs)};
};

TEST_F(GameManagerTest, FirstStartStoresNewRecordWithDigestAndFlushes) {
    const std::int64_t before = Game::NowTicks();
    GameManager::LoadDataSave();
    const std::int64_t after = Game::NowTicks();

    EXPECT_TRUE(log.Contains("load data coroutine"));
    const DataSaveModule stored = StoredRecord();
    EXPECT_EQ(stored.openGameCount, 0);
    EXPECT_EQ(stored.levelMax.GetValue(), 1);
    EXPECT_TRUE(stored.isSoundOn);
    EXPECT_TRUE(stored.isMusicOn);
    EXPECT_GE(stored.date, before);
    EXPECT_LE(stored.todayDate, after);
    EXPECT_GE(stored.todayDate, stored.date);
    EXPECT_EQ(stored.numBlockInDayCount, stored.todayDate + 1);
    EXPECT_TRUE(StoredDigestMatches());

    Engine::PlayerPrefs reopened(dir / "prefs.json");  // Save() reached the file
    EXPECT_EQ(reopened.GetString(Game::kSaveDataKey), prefs.GetString(Game::kSaveDataKey));
}

TEST_F(GameManagerTest, MatchingEncodedRecordIsKeptAndCountsTheStart) {
    StoreEncoded(SavedAt(12));
    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 12);
    EXPECT_FALSE(GameManager::dataSave.isMusicOn);
    EXPECT_EQ(GameManager::dataSave.openGameCount, 4);
    EXPECT_EQ(StoredRecord().openGameCount, 3);  // the count waits for the next save
    EXPECT_TRUE(StoredDigestMatches());
    EXPECT_FALSE(log.Contains("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa Phat hien nghi van hack"));
}

// The player edits the stored text so that "levelMax" reads 50; the second copy puts the level back.
TEST_F(GameManagerTest, EditedLevelIsTakenFromSecondCopy) {
    const DataSaveModule honest = SavedAt(7);
    StoreEncoded(honest);
    DataSaveModule edited = honest;
    edited.levelMax = SafeInt(50);
    prefs.SetString(Game::kSaveDataKey, Engine::Base64Encode(edited.ToJson()));

    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 7);
    EXPECT_EQ(StoredRecord().levelMax.GetValue(), 7);
    EXPECT_TRUE(StoredDigestMatches());
    EXPECT_TRUE(log.Contains("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa Phat hien nghi van hack"));
}

// Both copies edited so that their difference is below 1: level 1 stays playable.
TEST_F(GameManagerTest, EditedSecondCopyBelowOneGivesLevelOne) {
    DataSaveModule edited = SavedAt(7);
    edited.numBlockInDayCount = edited.todayDate - 40;
    prefs.SetString(Game::kSaveDataKey, Engine::Base64Encode(edited.ToJson()));
    prefs.SetString(Game::kSaveHashKey, "0123");
    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 1);
    EXPECT_EQ(StoredRecord().levelMax.GetValue(), 1);
}

TEST_F(GameManagerTest, RecordWithoutDateGetsTodayAndIsSaved) {
    DataSaveModule record = SavedAt(5);
    record.date = 0;
    StoreEncoded(record);
    const std::int64_t before = Game::NowTicks();
    GameManager::LoadDataSave();
    EXPECT_TRUE(log.Contains("data cu chua co date  , tao moi date"));
    EXPECT_GE(StoredRecord().date, before);
    EXPECT_EQ(StoredRecord().openGameCount, 4);
    EXPECT_EQ(StoredRecord().levelMax.GetValue(), 5);
}

// The start counter is read from the file; a record at the largest count must not overflow it.
TEST_F(GameManagerTest, StartCountAtLargestValueStaysThere) {
    StoreEncoded(SavedAt(4, INT32_MAX));
    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.openGameCount, INT32_MAX);

    const std::string json = SavedAt(4, INT32_MAX).ToJson();
    prefs.SetString(Game::kSaveDataKey, json);
    prefs.SetString(Game::kSaveHashKey, GameManager::Md5Sum(json + "4"));
    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.openGameCount, INT32_MAX);
}

TEST_F(GameManagerTest, OlderUnencodedSaveLoadsAndStaysUntilNextSave) {
    const DataSaveModule record = SavedAt(9);
    const std::string json = record.ToJson();
    prefs.SetString(Game::kSaveDataKey, json);
    prefs.SetString(Game::kSaveHashKey, GameManager::Md5Sum(json + "9"));

    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 9);
    EXPECT_EQ(GameManager::dataSave.openGameCount, 4);
    EXPECT_EQ(prefs.GetString(Game::kSaveDataKey), json);

    GameManager::SaveData();
    EXPECT_EQ(StoredRecord().openGameCount, 4);
    EXPECT_TRUE(StoredDigestMatches());
}

TEST_F(GameManagerTest, OlderUnencodedSaveWithEditedDigestIsRewritten) {
    const DataSaveModule record = SavedAt(9);
    prefs.SetString(Game::kSaveDataKey, record.ToJson());
    prefs.SetString(Game::kSaveHashKey, "edited");
    GameManager::LoadDataSave();
    EXPECT_TRUE(log.Contains("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa Phat hien nghi van hack"));
    EXPECT_EQ(StoredRecord().levelMax.GetValue(), 9);
    EXPECT_TRUE(StoredDigestMatches());
}

// Neither JSON nor Base64 of a record: a new record, and the old text is kept aside.
TEST_F(GameManagerTest, UnreadableRecordIsKeptAsideAndReplaced) {
    for (const std::string& raw :
         {std::string("not a record %%"), Engine::Base64Encode("{\"openGameCount\":1}"), std::string("[1,2]")}) {
        SCOPED_TRACE(raw);
        prefs.SetString(Game::kSaveDataKey, raw);
        GameManager::LoadDataSave();
        EXPECT_EQ(prefs.GetString(Game::kUnreadableSaveKey), raw);
        EXPECT_EQ(StoredRecord().levelMax.GetValue(), 1);
        EXPECT_EQ(GameManager::dataSave.openGameCount, 1);
        EXPECT_TRUE(StoredDigestMatches());
        EXPECT_TRUE(log.ContainsPart("cannot be read"));
    }
}

TEST(Md5SumTest, GivesTheReferenceDigests) {
    for (const auto& [text, digest] : Testing::kMd5Rfc1321Suite) EXPECT_EQ(GameManager::Md5Sum(text), digest) << text;
}

TEST(DataSaveModuleTest, JsonIsCompactInDeclaredOrder) {
    DataSaveModule record;
    record.levelMax = SafeInt::FromStored(5, 8);
    record.date = 1;
    record.todayDate = 2;
    record.numBlockInDayCount = 5;
    EXPECT_EQ(record.ToJson(),
              "{\"openGameCount\":0,\"levelMax\":{\"offset\":5,\"value\":8},\"isSoundOn\":true,"
              "\"isMusicOn\":true,\"date\":1,\"todayDate\":2,\"numBlockInDayCount\":5}");
    EXPECT_EQ(DataSaveModule::FromJson(record.ToJson()).value->levelMax.GetValue(), 3);
    EXPECT_FALSE(DataSaveModule::FromJson("{\"openGameCount\":\"0\"}"));
}

TEST(SafeIntTest, MasksThePlainValueAndComputes) {
    const SafeInt level(42);
    EXPECT_EQ(level.GetValue(), 42);
    EXPECT_EQ(level.ToString(), "42");
    EXPECT_NE(level.value(), 42);
    EXPECT_NE(level.offset(), 0);
    SafeInt counter(7);
    EXPECT_EQ((counter + SafeInt(3)).GetValue(), 10);
    EXPECT_EQ((counter - SafeInt(9)).GetValue(), -2);
    EXPECT_EQ((counter * SafeInt(6)).GetValue(), 42);
    EXPECT_EQ((counter / SafeInt(2)).GetValue(), 3);
    EXPECT_EQ((counter % SafeInt(4)).GetValue(), 3);
    EXPECT_EQ((counter++).GetValue(), 7);
    EXPECT_EQ((++counter).GetValue(), 9);
    EXPECT_EQ((--counter).GetValue(), 8);
    EXPECT_EQ((SafeInt(INT32_MAX) + SafeInt(1)).GetValue(), INT32_MIN);
    EXPECT_THROW(counter / SafeInt(0), std::domain_error);
}

TEST(TicksTest, NowIsLocalTimeSinceYearOne) {
    const auto now = std::chrono::system_clock::now();
    const std::int64_t utc = Game::kUnixEpochTicks +
                             std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                                 now.time_since_epoch())
                                 .count();
    const std::int64_t local = Game::LocalTicks(now);
    EXPECT_LE(std::llabs(local - utc), 14LL * 3600 * Game::kTicksPerSecond);
    EXPECT_EQ((local - utc) % (60 * Game::kTicksPerSecond), 0);  // zone offsets are whole minutes
}

}  // namespace

// Records from before the time stamps were added load with their progress; the absent member
// starts at its first-start value, is named in the log, and the digest is checked as for any record.
TEST_F(GameManagerTest, RecordWithoutATimeStampLoadsWithItsProgress) {
    for (const char* member : {"date", "todayDate", "numBlockInDayCount"}) {
        for (const bool encoded : {false, true}) {
            SCOPED_TRACE(std::string(member) + (encoded ? " encoded" : " unencoded"));
            Engine::Json json = Engine::Json::parse(SavedAt(12).ToJson());
            json.erase(member);
            const std::string text = json.dump();
            prefs.SetString(Game::kSaveDataKey, encoded ? Engine::Base64Encode(text) : text);
            prefs.SetString(Game::kSaveHashKey, GameManager::Md5Sum(text + "12"));
            log.Clear();

            GameManager::LoadDataSave();
            EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 12);
            EXPECT_EQ(GameManager::dataSave.openGameCount, 4);
            EXPECT_FALSE(GameManager::dataSave.isMusicOn);
            EXPECT_NE(GameManager::dataSave.date, 0);
            EXPECT_TRUE(log.ContainsPart("Saved progress has no \"" + std::string(member) + "\""));
            EXPECT_FALSE(log.ContainsPart("Phat hien nghi van hack"));
            EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
        }
    }
}

// A record may name more levels than the game has, or none; the grid and the win popup then see
// a level that exists.
TEST_F(GameManagerTest, HighestLevelIsHeldToTheLevelsThatExist) {
    struct Case {
        int stored, levels, held;
    };
    for (const Case c : {Case{150, 100, 100}, Case{100, 100, 100}, Case{7, 100, 7}, Case{0, 100, 1}, Case{-3, 100, 1},
                         Case{150, 0, 150}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.levels));
        GameManager::dataSave.levelMax = SafeInt(c.stored);
        GameManager::HoldLevelMaxTo(c.levels);
        EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), c.held);
    }
}

// Best results sit under their own key: the progress record and its digest are what they were.
TEST_F(GameManagerTest, BestResultsAreKeptBesideTheRecord) {
    StoreEncoded(SavedAt(5));
    GameManager::LoadDataSave();
    const std::string record = StoredJson();
    GameManager::SelectLevel(3);
    GameManager::CompleteLevel(Won(5, 5, 3), 100);
    GameManager::CompleteLevel(Won(7, 7, 3), 100);  // worse: the best stays
    EXPECT_EQ(GameManager::lastResult, (Game::LevelResult{7, 3, 1, 7}));
    EXPECT_EQ(StoredJson(), record);
    EXPECT_TRUE(StoredDigestMatches());

    Engine::PlayerPrefs reopened(prefs.path());
    EXPECT_EQ(reopened.GetString(Game::kBestResultsKey), R"({"3":{"moves":5,"shortest":3,"stars":2}})");
    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::bestResults.Best(3), (Game::LevelResult{5, 3, 2}));
    EXPECT_FALSE(GameManager::lastResult);
}

// The stars judge the moves kept: undone slips count on the counter only, and a stored best from before
// (its stars as they were) stays until a solve keeps fewer moves.
TEST_F(GameManagerTest, StarsCountTheKeptMovesAndAStoredBestKeepsItsStars) {
    prefs.SetString(Game::kBestResultsKey, R"({"3":{"moves":6,"shortest":3,"stars":1}})");
    StoreEncoded(SavedAt(5));
    GameManager::LoadDataSave();
    GameManager::SelectLevel(3);
    GameManager::CompleteLevel(Won(9, 6, 3), 100);  // as many kept as the stored best: it stays, one star
    EXPECT_EQ(GameManager::lastResult, (Game::LevelResult{6, 3, 1, 9}));
    EXPECT_EQ(GameManager::bestResults.Best(3), (Game::LevelResult{6, 3, 1}));
    GameManager::CompleteLevel(Won(7, 3, 3), 100);  // four undone: three stars
    EXPECT_EQ(GameManager::lastResult, (Game::LevelResult{3, 3, 3, 7}));
    EXPECT_EQ(Game::ResultLine(*GameManager::lastResult, *GameManager::bestResults.Best(3)),
              "Moves 7 (3 kept)   Shortest 3");
    Engine::PlayerPrefs reopened(prefs.path());
    EXPECT_EQ(reopened.GetString(Game::kBestResultsKey), R"({"3":{"moves":3,"shortest":3,"stars":3}})");
}

// A level's life: only winning the highest unlocked level unlocks (and saves, with the win) the next
// one; the last level has no next one.
TEST_F(GameManagerTest, WinningTheHighestUnlockedLevelUnlocksAndSavesTheNext) {
    struct Case {
        int level, levelMax, totalLevels;
        bool hasNext;
        int levelMaxAfter;
        bool saved;
    };
    const Case cases[] = {
        {5, 5, 100, true, 6, true},          // the highest unlocked level
        {3, 7, 100, true, 7, false},         // an older level
        {100, 100, 100, false, 100, false},  // the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StoreEncoded(SavedAt(c.levelMax));
        GameManager::LoadDataSave();
        const std::string stored = prefs.GetString(Game::kSaveDataKey);
        GameManager::SelectLevel(c.level);
        GameManager::CompleteLevel(Won(4, 4, 3), c.totalLevels);
        EXPECT_EQ(GameManager::HasNextLevel(c.totalLevels), c.hasNext);
        EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), c.levelMaxAfter);
        EXPECT_EQ(prefs.GetString(Game::kSaveDataKey) != stored, c.saved);
        EXPECT_TRUE(StoredDigestMatches());
        if (c.hasNext) {
            GameManager::GoToNextLevel();
            EXPECT_EQ(GameManager::currentLevel, c.level + 1);
        }
    }
}

TEST_F(GameManagerTest, UnreadableBestResultsAreKeptAsideAndTheProgressLoads) {
    StoreEncoded(SavedAt(5));
    prefs.SetString(Game::kBestResultsKey, "{broken");
    GameManager::LoadDataSave();
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 5);
    EXPECT_TRUE(GameManager::bestResults.empty());
    EXPECT_EQ(prefs.GetString(std::string(Game::kBestResultsKey) + ".unreadable"), "{broken");
    EXPECT_TRUE(log.ContainsPart("Best results under \"Tileloop.bestResults\" cannot be read"));
}
