// The three records through the preference store: defaults, saving, reloading in the next
// run, and every kind of damaged stored value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Instance() loads a record on first use and keeps it until the engine is replaced. Restart
// therefore ends the life of every reference taken from it: fetch the record again afterwards, and
// copy beforehand whatever a comparison will need.
class RecordsTest : public EngineFixture {
  protected:
    // The next run of the app: flush, then a new engine on the same folder.
    void Restart() {
        engine::PlayerPrefs::Save();
        StartEngine();
    }
};

// With nothing stored, a record gets the values that Intial() sets, not the bare constructor's:
// music is on here, while a stored record that lacks IsMusic loads with it off.
TEST_F(RecordsTest, FreshRecordsWithoutStoredValues) {
    const CommonSetting& s = CommonSetting::Instance();
    EXPECT_TRUE(s.IsMusic);
    EXPECT_TRUE(s.IsSound);
    EXPECT_EQ(s.LaunchCount, 0);
    const PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.Name, "Player");
    EXPECT_EQ(p.Coins, 200);
    EXPECT_EQ(p.MaxLevel, 1);
    const GameData& g = GameData::Instance();
    EXPECT_EQ(g.state, GameState::LevelClear);
    EXPECT_EQ(g.score, 500);
    EXPECT_EQ(g.playTimeShow, "00:00:00");
    EXPECT_FALSE(g.IsContinue);
    EXPECT_THAT(ErrorLines(), IsEmpty());
    EXPECT_EQ(&CommonSetting::Instance(), &s);  // loaded once
}

TEST_F(RecordsTest, SavedRecordsComeBackInTheNextRun) {
    CommonSetting::Instance().IsMusic = false;
    CommonSetting::Instance().LaunchCount = 4;
    CommonSetting::Instance().Save();
    PlayerData::Instance().TwoPairsWonCounts = 9;
    PlayerData::Instance().userId = "u-1";
    PlayerData::Instance().Save();
    GameData& g = GameData::Instance();
    g.IsContinue = true;
    g.playMode = 3;
    g.score = 431;
    // The board, the undo steps and the restart deck are kept as text inside the record, so this
    // also covers turning lists into text and back, with a fraction, negative coordinates and
    // empty lists among them.
    g.PokerCardOptionsLists.assign(12, {});
    g.PokerCardOptionsLists[4].push_back({0, Suit::Diamond, 12, 3, {-39.5f, -22, 0}, false});
    g.stepActions->push_back({3, 7, true, 2});
    g.PokerCardsListForRestart = {{13, Suit::Spade}, {1, Suit::Heart}};
    g.Save();
    const auto deck = g.PokerCardsListForRestart;
    Restart();  // g is gone with the old run

    EXPECT_FALSE(CommonSetting::Instance().IsMusic);
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 4);
    EXPECT_EQ(PlayerData::Instance().TwoPairsWonCounts, 9);
    EXPECT_EQ(PlayerData::Instance().userId, "u-1");
    const GameData& h = GameData::Instance();
    EXPECT_TRUE(h.IsContinue);
    EXPECT_EQ(h.playMode, 3);
    EXPECT_EQ(h.score, 431);
    ASSERT_THAT(h.PokerCardOptionsLists, SizeIs(12));
    ASSERT_THAT(h.PokerCardOptionsLists[4], SizeIs(1));
    EXPECT_EQ(h.PokerCardOptionsLists[4][0].CardPosition, engine::Vec3(-39.5f, -22, 0));
    EXPECT_EQ(h.PokerCardOptionsLists[4][0].CardSuit, Suit::Diamond);
    EXPECT_THAT(*h.stepActions, ElementsAre(StepAction{3, 7, true, 2}));
    EXPECT_EQ(h.PokerCardsListForRestart, deck);
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

// Several rounds in a row show a drift that one would hide, such as a list gained or lost through
// the empty ones at the end of the text.
TEST_F(RecordsTest, ABoardLoadedAndSavedAgainComesOutTheSame) {
    // Every start after a won or lost game loads the record and saves it without a table.
    GameData& g = GameData::Instance();
    g.PokerCardOptionsLists.assign(12, {});
    g.PokerCardOptionsLists[0].push_back({0, Suit::Spade, 1, -2, {275, 163, 0}, true});
    g.PokerCardOptionsLists[5].push_back({0, Suit::Heart, 9, 4, {-39, 49, 0}, false});
    g.Save();
    const std::string stored = *g.PokerCardOptionsStringList;
    // In the text & divides the lists and | the cards, so lists 6 to 11, being empty, leave only
    // their & signs at the end.
    ASSERT_EQ(stored.substr(stored.size() - 3), "&&&") << "columns 6 to 9 and the foundation";
    for (int start = 0; start < 3; ++start) {
        Restart();
        GameData::Instance().Save();
        EXPECT_EQ(GameData::Instance().PokerCardOptionsStringList, stored) << "start " << start;
    }
    EXPECT_THAT(GameData::Instance().PokerCardOptionsLists, SizeIs(12));
}

// Saving a record and flushing the preferences are separate steps: Restart flushes, but
// LaunchCount 9 was never put into the preferences.
TEST_F(RecordsTest, ChangesWithoutSaveDoNotOutliveTheRun) {
    CommonSetting::Instance().LaunchCount = 9;
    Restart();
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 0);
}

TEST_F(RecordsTest, DamagedValuesGiveDefaultsWithOneLogLineAndStayStored) {
    const std::string good =
        Security::Encrypt("<CommonSetting><LaunchCount>5</LaunchCount></CommonSetting>");
    // The key starts at length mod 16. The text is 59 bytes, padded to 64, which makes 88
    // characters of Base64 and 104 with the key, so the character at position 8 is changed.
    // Choosing between Q and R makes sure that it really differs.
    std::string wrongKey = good;
    wrongKey[good.size() % 16] = wrongKey[good.size() % 16] == 'Q' ? 'R' : 'Q';
    struct Case {
        const char* what;
        std::string value;
    };
    // Removing a character also moves the place where the key is looked for. The bad Base64 case
    // keeps the length instead, so the key is still found and only the Base64 behind it is wrong.
    const Case cases[] = {
        {"short", "abc"},
        {"one character removed", good.substr(0, good.size() - 1)},
        {"bad Base64", good.substr(0, good.size() - 2) + "*="},
        {"bad padding", std::string(64, 'A')},
        {"wrong key", wrongKey},
        {"not UTF-8", Security::Encrypt("<CommonSetting>\xff</CommonSetting>")},
        {"not XML", Security::Encrypt("<<<")},
        {"value does not parse",
         Security::Encrypt("<CommonSetting><IsMusic>on</IsMusic></CommonSetting>")},
        {"another root", Security::Encrypt("<Other />")},
        {"empty text", Security::Encrypt("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three records get the same text. Where its root is CommonSetting, the other two
        // reject it for that root, so they fall back to defaults and log a line as well.
        engine::PlayerPrefs::SetString("CommonSetting", c.value);
        engine::PlayerPrefs::SetString("PlayerData", c.value);
        engine::PlayerPrefs::SetString("GameData", c.value);
        Restart();
        EXPECT_TRUE(CommonSetting::Instance().IsMusic);
        EXPECT_EQ(CommonSetting::Instance().LaunchCount, 0);
        EXPECT_EQ(PlayerData::Instance().Coins, 200);
        EXPECT_EQ(GameData::Instance().score, 500);
        // Collected only now because the Instance() calls above do the loading, and with it the
        // logging.
        const auto errors = ErrorLines();
        for (const auto& e : errors)
            EXPECT_THAT(e, StartsWith("#### "));
        // One line per record; a GameData that decrypts to the empty text is simply absent.
        EXPECT_EQ(errors.size(), std::string(c.what) == "empty text" ? 2u : 3u);
        EXPECT_EQ(engine::PlayerPrefs::GetString("CommonSetting"), c.value);
    }
    // The next save replaces the damaged value.
    CommonSetting::Instance().Save();
    const auto text = Security::Decrypt(engine::PlayerPrefs::GetString("CommonSetting"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<IsMusic>true</IsMusic>"), std::string::npos);
}

// LaunchCount 2 shows that the record was accepted and not replaced by defaults; only the missing
// element is left at the constructor's value, which is off.
TEST_F(RecordsTest, StoredSettingsWithoutMusicElementLoadWithMusicOff) {
    engine::PlayerPrefs::SetString(
        "CommonSetting", Security::Encrypt("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                           "<CommonSetting>\n  <IsSound>true</IsSound>\n"
                                           "  <LaunchCount>2</LaunchCount>\n</CommonSetting>"));
    Restart();
    EXPECT_FALSE(CommonSetting::Instance().IsMusic);
    EXPECT_TRUE(CommonSetting::Instance().IsSound);
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 2);
}

// Intial() is a reset with exceptions. Keeping NotNeedRestoreFromOldVersion matters most: if a
// reset cleared it, the next import would read the old file again and put its values over the
// newer ones.
TEST_F(RecordsTest, ResetKeepsBestPopAndNotFirstGame) {
    PlayerData& p = PlayerData::Instance();
    p.BestPop = 8;
    p.NotFirstGame = true;
    p.MaxLevel = 12;
    p.Coins = 5;
    p.Name = "Zoe";
    p.OnePairWonCounts = 3;
    p.Intial();
    EXPECT_EQ(p.BestPop, 8);
    EXPECT_TRUE(p.NotFirstGame);
    EXPECT_EQ(p.MaxLevel, 1);
    EXPECT_EQ(p.Coins, 200);
    EXPECT_EQ(p.Name, "Player");
    EXPECT_EQ(p.OnePairWonCounts, 0);

    CommonSetting& s = CommonSetting::Instance();
    s.WinCount = 2;
    s.IsShowFacebookTip = true;
    s.NotNeedRestoreFromOldVersion = true;
    s.IsRated = true;
    s.Intial();
    EXPECT_EQ(s.WinCount, 2);
    EXPECT_TRUE(s.IsShowFacebookTip);
    EXPECT_TRUE(s.NotNeedRestoreFromOldVersion);
    EXPECT_FALSE(s.IsRated);
}

// Loading stops at the first bad card but keeps what came before it: the score, the stock and an
// empty second list. The x stands where the card's first coordinate belongs, right after the flag.
// The good card behind the | is not reached either.
TEST_F(RecordsTest, GameDataWithABadBoardTextKeepsWhatWasRead) {
    GameData g;
    g.Intial();
    g.score = 321;
    g.PokerCardOptionsStringList =
        "0_0_1_-2_True_275_163_0&0_1_5_0_False_x_49_0|1_1_5_0_False_0_49_0&";
    g.StepActionList = "3_7_2_True";
    // Serialized directly, because GameData's own Save() writes the board text anew from the lists
    // and would replace the bad string.
    engine::PlayerPrefs::SetString("GameData", Security::Encrypt(SerializerHelper::Serialize(g)));
    Restart();
    const GameData& h = GameData::Instance();
    EXPECT_EQ(h.score, 321);
    ASSERT_THAT(h.PokerCardOptionsLists, SizeIs(2));  // the stock, then the list that failed
    EXPECT_THAT(h.PokerCardOptionsLists[0], SizeIs(1));
    EXPECT_THAT(h.PokerCardOptionsLists[1], IsEmpty());
    EXPECT_THAT(*h.stepActions, IsEmpty());  // not reached
    EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith("#### GameData: bad card")));
}

TEST_F(RecordsTest, StoredTextInALogLineIsEscapedAndCut) {
    GameData g;
    g.Intial();
    g.StepActionList = "3_7_2_True|\nESC[2J" + std::string(10000, 'x');
    // Our writer never puts a control character into XML; a crafted store can.
    std::string xml = SerializerHelper::Serialize(g);
    // Done on the finished XML, since the writer drops control characters. Only the three letters
    // ESC are swapped; "[2J" stays behind them.
    xml.replace(xml.find("ESC[2J"), 3, "\x1b");
    engine::PlayerPrefs::SetString("GameData", Security::Encrypt(xml));
    engine::PlayerPrefs::SetString(
        "PlayerData", Security::Encrypt("<PlayerData><Coins>\x1b]0;" + std::string(5000, '9') +
                                        "</Coins></PlayerData>"));
    Restart();
    GameData::Instance();
    PlayerData::Instance();
    const auto errors = ErrorLines();
    ASSERT_THAT(errors, SizeIs(2));
    for (const std::string& e : errors) {
        // The stored values are over 10000 and 5000 characters long, so a line under 320 proves
        // the cut. The escape character has to show up as the four visible characters \x1b
        // instead.
        EXPECT_LT(e.size(), 320u) << e;
        EXPECT_EQ(e.find('\x1b'), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        EXPECT_NE(e.find("\\x1b"), std::string::npos) << e;
    }
}
