// The one-time import of the previous version's "UserDefault" file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "data/CommonSetting.h"
#include "data/OldDataConfig.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using ::testing::IsEmpty;

// WriteOld puts old files in dataDir(), one level above the persistent-data path, where the import
// looks. Records stay loaded until the engine is replaced, so tests call Restart to see what was
// really stored.
class OldDataConfigTest : public EngineFixture {
  protected:
    // Binary mode keeps line ends as given, since a line break inside a value decides whether it
    // is found. The temporary stream is closed before the import opens the file; a second call
    // replaces the content.
    void WriteOld(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() / name, std::ios::binary) << text;
    }
    void Restart() {
        engine::PlayerPrefs::Save();
        StartEngine();
    }
};

TEST_F(OldDataConfigTest, TheFolderAboveThePersistentDataPath) {
    EXPECT_EQ(engine::Application::persistentDataPath(), dataDir().string() + "/files");
    EXPECT_EQ(OldDataConfig::DataDirectory(), dataDir().string());
}

TEST_F(OldDataConfigTest, ImportsEveryElementAndStoresTheFlag) {
    WriteOld("UserDefault.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n"
             "<is_show_help>false</is_show_help>\n"
             "<game_states_isFirstPlay> TRUE </game_states_isFirstPlay>\n"
             "<maxLevel>7</maxLevel><highestScore>1234</highestScore>\n"
             "<onesuit_game_states_played>3</onesuit_game_states_played>\n"
             "<onesuit_game_states_won>2</onesuit_game_states_won>\n"
             "<onesuit_game_states_highscore>900</onesuit_game_states_highscore>\n"
             "<onesuit_game_states_besttime>125999</onesuit_game_states_besttime>\n"
             "<onesuit_game_states_winstreak>1</onesuit_game_states_winstreak>\n"
             "<twosuit_game_states_played>5</twosuit_game_states_played>\n"
             "<twosuit_game_states_won>4</twosuit_game_states_won>\n"
             "<twosuit_game_states_highscore>800</twosuit_game_states_highscore>\n"
             "<twosuit_game_states_besttime>60000</twosuit_game_states_besttime>\n"
             "<twosuit_game_states_winstreak>2</twosuit_game_states_winstreak>\n"
             "<foursuit_game_states_played>9</foursuit_game_states_played>\n"
             "<foursuit_game_states_won>1</foursuit_game_states_won>\n"
             "<foursuit_game_states_highscore>700</foursuit_game_states_highscore>\n"
             "<foursuit_game_states_besttime>999</foursuit_game_states_besttime>\n"
             "<foursuit_game_states_winstreak>+1</foursuit_game_states_winstreak>\n"
             "<bestPop>-6</bestPop>\n"
             "<IsPlayMusic>False</IsPlayMusic><IsPlaySounds>true</IsPlaySounds>\n"
             "<IsWaSound>false</IsWaSound><IsPlayEffect>fAlSe</IsPlayEffect>\n"
             "</userDefaultRoot>\n");
    // Without a callback the import saves the records itself, so no record needs its own Save()
    // before the restart.
    OldDataConfig::RetrieveDataFromOldVersion();
    Restart();  // what was imported was stored and flushed

    const PlayerData& p = PlayerData::Instance();
    const CommonSetting& s = CommonSetting::Instance();
    EXPECT_TRUE(s.NotNeedRestoreFromOldVersion);
    EXPECT_EQ(s.LaunchCount, 0);
    // The flag is copied as it stands, not inverted: " TRUE " gives true once the spaces are
    // trimmed and case is ignored.
    EXPECT_TRUE(p.NotFirstGame);
    EXPECT_EQ(p.MaxLevel, 7);
    EXPECT_EQ(p.HighScore, 1234);
    EXPECT_EQ(p.OnePairPlayCounts, 3);
    EXPECT_EQ(p.OnePairWonCounts, 2);
    EXPECT_EQ(p.OnePairHighScore, 900);
    // Old best times are divided by 1000 and the remainder is dropped: 125999 becomes 125, 60000
    // becomes 60 and 999 becomes 0.
    EXPECT_EQ(p.OnePairBestTime, 125);
    EXPECT_EQ(p.OnePairWinningStreak, 1);
    EXPECT_EQ(p.TwoPairsPlayCounts, 5);
    EXPECT_EQ(p.TwoPairsWonCounts, 4);
    EXPECT_EQ(p.TwoPairsHighScore, 800);
    EXPECT_EQ(p.TwoPairsBestTime, 60);
    EXPECT_EQ(p.TwoPairsWinningStreak, 2);
    EXPECT_EQ(p.FourPairsPlayCounts, 9);
    EXPECT_EQ(p.FourPairsWonCounts, 1);
    EXPECT_EQ(p.FourPairsHighScore, 700);
    EXPECT_EQ(p.FourPairsBestTime, 0);
    EXPECT_EQ(p.FourPairsWinningStreak, 1);
    EXPECT_EQ(p.BestPop, -6);
    EXPECT_FALSE(s.IsMusic);
    EXPECT_TRUE(s.IsSound);
    EXPECT_FALSE(s.IsWaSound);
    EXPECT_FALSE(s.IsParticle);
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

// Two outcomes are kept apart: an element that is not found is skipped and reading goes on, while
// one that is found but does not convert stops the file there. Fields not reached keep their
// defaults, MaxLevel 1 and HighScore 0.
TEST_F(OldDataConfigTest, AValueThatDoesNotConvertEndsThatFile) {
    struct Case {
        std::string file;
        int maxLevel, highScore;
        bool notFirstGame;
    };
    // An empty element is found with the value "", which is no number, so it stops the file;
    // 99999999999 does so because it exceeds a 32-bit int. The flag accepts true but not 1, so
    // maxLevel 4 is not reached. In the last case the first maxLevel holds a line break and is
    // passed over, which makes 8 the first one found.
    const Case cases[] = {
        // Earlier values stay, later ones are not read.
        {"<game_states_isFirstPlay>true</game_states_isFirstPlay><maxLevel>x</maxLevel>"
         "<highestScore>5</highestScore>",
         1, 0, true},
        {"<game_states_isFirstPlay>1</game_states_isFirstPlay><maxLevel>4</maxLevel>", 1, 0, false},
        {"<maxLevel></maxLevel><highestScore>5</highestScore>", 1, 0, false},
        {"<maxLevel>99999999999</maxLevel><highestScore>5</highestScore>", 1, 0, false},
        // A value over two lines is not found; the next element is still read.
        {"<maxLevel>4\n</maxLevel><highestScore>5</highestScore>", 1, 5, false},
        // The first occurrence on one line wins.
        {"<maxLevel>\n</maxLevel><maxLevel>8</maxLevel><maxLevel>9</maxLevel>", 8, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteOld("UserDefault.xml", c.file);
        OldDataConfig::RetrieveDataFromOldVersion();
        EXPECT_EQ(PlayerData::Instance().MaxLevel, c.maxLevel);
        EXPECT_EQ(PlayerData::Instance().HighScore, c.highScore);
        EXPECT_EQ(PlayerData::Instance().NotFirstGame, c.notFirstGame);
        // The flag is set even after a failed conversion, so a bad file is not tried again at the
        // next start.
        EXPECT_TRUE(CommonSetting::Instance().NotNeedRestoreFromOldVersion);
        // The stored flag would turn the next case's import into a no-op. So the engine that ran
        // the import is replaced, the store file deleted, and another engine started with every
        // record back at its defaults.
        StartEngine();
        std::filesystem::remove(dataDir() / "prefs.sqlite3");
        StartEngine();
    }
}

// Text before or after "UserDefault" in the name does not keep a file from being read, and one
// call merges the values of both files. Case counts, though: userdefault.xml is left alone, so
// HighScore stays 0.
TEST_F(OldDataConfigTest, EveryMatchingFileIsReadAndOthersAreNot) {
    WriteOld("cocos.UserDefault.xml", "<maxLevel>3</maxLevel>");
    WriteOld("UserDefault-2.xml", "<bestPop>4</bestPop>");
    WriteOld("userdefault.xml", "<highestScore>5</highestScore>");
    std::filesystem::create_directories(dataDir() / "sub");
    std::ofstream(dataDir() / "sub" / "UserDefault.xml")
        << "<OnePairPlayCounts>6</OnePairPlayCounts>";
    OldDataConfig::RetrieveDataFromOldVersion();
    EXPECT_EQ(PlayerData::Instance().MaxLevel, 3);
    EXPECT_EQ(PlayerData::Instance().BestPop, 4);
    EXPECT_EQ(PlayerData::Instance().HighScore, 0);
    EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, 0);
}

// The flag is stored even when there was no file to read, so a file that turns up later is
// ignored: maxLevel 5 is there after the restart, but MaxLevel stays 1.
TEST_F(OldDataConfigTest, RunsOncePerInstallationEvenWhenNothingWasFound) {
    OldDataConfig::RetrieveDataFromOldVersion();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("PlayerData"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("GameData"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("CommonSetting"));
    Restart();
    WriteOld("UserDefault.xml", "<maxLevel>5</maxLevel>");
    OldDataConfig::RetrieveDataFromOldVersion();
    EXPECT_EQ(PlayerData::Instance().MaxLevel, 1);
}

// A callback replaces the import's own saving. The values are set in memory but no CommonSetting
// key appears, so a caller that passes one must store the records, or the import runs again next
// time.
TEST_F(OldDataConfigTest, TheRootsSaveIsUsedWhenGiven) {
    WriteOld("UserDefault.xml", "<maxLevel>5</maxLevel>");
    int saves = 0;
    OldDataConfig::RetrieveDataFromOldVersion([&] { ++saves; });
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(PlayerData::Instance().MaxLevel, 5);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CommonSetting"));
}

// ElementValue searches text and does not parse XML, so no engine is needed. The tag name must
// match whole, and the value runs to the first closing tag, which is why an inner <a> ends up in
// "x<a>y".
TEST(OldDataConfigText, ElementValue) {
    EXPECT_EQ(OldDataConfig::ElementValue("<a>1</a><a>2</a>", "a"), "1");
    // An empty element gives "", which is not the same as nullopt, the answer for a value with a
    // line break or without a closing tag.
    EXPECT_EQ(OldDataConfig::ElementValue("<a></a>", "a"), "");
    EXPECT_EQ(OldDataConfig::ElementValue("<ab>1</ab><a>2</a>", "a"), "2");
    EXPECT_EQ(OldDataConfig::ElementValue("<a>1\r</a>", "a"), std::nullopt);
    EXPECT_EQ(OldDataConfig::ElementValue("<a>1", "a"), std::nullopt);
    EXPECT_EQ(OldDataConfig::ElementValue("<a>x<a>y</a>", "a"), "x<a>y");
}

// Not based on EngineFixture, because the test builds its own engine from a config without a data
// folder.
class OldDataWithoutFolderTest : public ::testing::Test {};

TEST_F(OldDataWithoutFolderTest, AnEngineWithoutDataFolderStillStoresTheFlag) {
    engine::EngineConfig config;
    config.echoLog = false;
    engine::Engine e(config);  // in-memory store, empty persistent-data path
    EXPECT_EQ(OldDataConfig::DataDirectory(), "");
    OldDataConfig::RetrieveDataFromOldVersion();
    EXPECT_TRUE(CommonSetting::Instance().NotNeedRestoreFromOldVersion);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("CommonSetting"));
}
