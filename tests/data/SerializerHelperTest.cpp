/*
 * Fixes the XML form in which SerializerHelper writes the records and what it accepts when reading
 * them back. Writing is exact: member order, indentation and line ends are compared byte for byte.
 * Reading is looser about order, white space and unknown elements, but a single value that does
 * not convert makes Deserialize return nothing and log a line. The tests start from Intial() or
 * from hand-written XML and judge the result by its fields or by serializing it again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Members stand in the order the writer uses, which the reader does not depend on. A changed
// order, another indent or a missing final line end fails the comparison.
const char* const kFreshSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<CommonSetting>\n"
    "  <IsMusic>true</IsMusic>\n"
    "  <IsSound>true</IsSound>\n"
    "  <IsWaSound>true</IsWaSound>\n"
    "  <IsParticle>true</IsParticle>\n"
    "  <LaunchCount>0</LaunchCount>\n"
    "  <WinCount>0</WinCount>\n"
    "  <IsRated>false</IsRated>\n"
    "  <IsRateScreenShow>false</IsRateScreenShow>\n"
    "  <IsShowFacebookTip>false</IsShowFacebookTip>\n"
    "  <IsFacebookLogined>false</IsFacebookLogined>\n"
    "  <NotNeedRestoreFromOldVersion>false</NotNeedRestoreFromOldVersion>\n"
    "  <WinnableDeal>false</WinnableDeal>\n"
    "</CommonSetting>\n";

// An empty string is written as a self-closing element, as userId shows. The members for the three
// pair counts are interleaved, and that order is part of the expected text.
const char* const kFreshPlayer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<PlayerData>\n"
    "  <userId />\n"
    "  <Name>Player</Name>\n"
    "  <Coins>200</Coins>\n"
    "  <BestPop>0</BestPop>\n"
    "  <FourPairsPlayCounts>0</FourPairsPlayCounts>\n"
    "  <FourPairsWonCounts>0</FourPairsWonCounts>\n"
    "  <FourPairsHighScore>0</FourPairsHighScore>\n"
    "  <FourPairsBestTime>0</FourPairsBestTime>\n"
    "  <TwoPairsHighScore>0</TwoPairsHighScore>\n"
    "  <TwoPairsWinningStreak>0</TwoPairsWinningStreak>\n"
    "  <TwoPairsBestTime>0</TwoPairsBestTime>\n"
    "  <FourPairsWinningStreak>0</FourPairsWinningStreak>\n"
    "  <HighScore>0</HighScore>\n"
    "  <MaxLevel>1</MaxLevel>\n"
    "  <OnePairPlayCounts>0</OnePairPlayCounts>\n"
    "  <OnePairWonCounts>0</OnePairWonCounts>\n"
    "  <OnePairHighScore>0</OnePairHighScore>\n"
    "  <OnePairBestTime>0</OnePairBestTime>\n"
    "  <OnePairWinningStreak>0</OnePairWinningStreak>\n"
    "  <TwoPairsPlayCounts>0</TwoPairsPlayCounts>\n"
    "  <TwoPairsWonCounts>0</TwoPairsWonCounts>\n"
    "  <NotFirstGame>false</NotFirstGame>\n"
    "</PlayerData>\n";

template <class T>
std::string Xml(const T& record) {
    return SerializerHelper::Serialize(record);
}

}  // namespace

class SerializerHelperTest : public EngineFixture {};

// Intial() has to run first, because a record fresh from its constructor holds other values, with
// music off for one.
TEST_F(SerializerHelperTest, FreshRecordsByteForByte) {
    CommonSetting settings;
    settings.Intial();
    EXPECT_EQ(Xml(settings), kFreshSettings);
    PlayerData player;
    player.Intial();
    EXPECT_EQ(Xml(player), kFreshPlayer);
}

TEST_F(SerializerHelperTest, GameDataStringsListsAndEnums) {
    GameData g;
    g.Intial();
    // The board text is set but empty, so its element is written; the restart text is left unset
    // and gets no element at all. Reading keeps that difference, "" against nullopt.
    g.PokerCardOptionsStringList = "";
    g.StepActionList = "a<b & c>d";
    g.stepActions->push_back({3, 7, true, 2});
    g.stepActions->push_back({-2, -1, false, 10});
    // Enum members are stored by name, so renaming an enumerator would make records already stored
    // with the old name fail to load.
    g.state = GameState::Playing;
    g.cardback = GamePageCardBack::Blue;
    const std::string xml = Xml(g);
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<GameData>\n"
              "  <IsContinue>false</IsContinue>\n"
              "  <IsRestart>false</IsRestart>\n"
              "  <PokerCardOptionsStringList />\n"
              "  <StepActionList>a&lt;b &amp; c&gt;d</StepActionList>\n"
              "  <state>Playing</state>\n"
              "  <steps>0</steps>\n"
              "  <playMode>0</playMode>\n"
              "  <score>500</score>\n"
              "  <playTimeShow>00:00:00</playTimeShow>\n"
              "  <playTotalTime>0</playTotalTime>\n"
              "  <background>Green</background>\n"
              "  <cardback>Blue</cardback>\n"
              "  <dealNumber>0</dealNumber>\n"
              "</GameData>\n");

    const auto back = SerializerHelper::Deserialize<GameData>(xml);
    ASSERT_TRUE(back);
    // The undo list is written once, as StepActionList; the elements are only read.
    EXPECT_TRUE(back->stepActions->empty());
    EXPECT_EQ(back->PokerCardOptionsStringList, "");
    EXPECT_EQ(back->PokerCardsForRestartStringList, std::nullopt);
    EXPECT_EQ(back->StepActionList, "a<b & c>d");
    EXPECT_EQ(back->state, GameState::Playing);
    EXPECT_EQ(back->cardback, GamePageCardBack::Blue);
    EXPECT_EQ(back->score, 500);
}

TEST_F(SerializerHelperTest, AnyOrderUnknownElementsAndLooseValues) {
    // Flags may be 0 or 1, numbers may be negative and have spaces around them, and an unknown
    // element is skipped with everything inside it, without a log line.
    const auto s = SerializerHelper::Deserialize<CommonSetting>(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<CommonSetting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
        "  <NotNeedRestoreFromOldVersion>1</NotNeedRestoreFromOldVersion>\r\n"
        "  <Unknown><Deep>x</Deep></Unknown>\r\n"
        "  <LaunchCount> 7 </LaunchCount>\r\n"
        "  <!-- a comment -->\r\n"
        "  <IsSound>0</IsSound>\r\n"
        "  <IsMusic>true</IsMusic>\r\n"
        "  <WinCount>-3</WinCount>\r\n"
        "</CommonSetting>");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->NotNeedRestoreFromOldVersion);
    EXPECT_EQ(s->LaunchCount, 7);
    EXPECT_FALSE(s->IsSound);
    EXPECT_TRUE(s->IsMusic);
    EXPECT_EQ(s->WinCount, -3);
    EXPECT_FALSE(s->IsWaSound);  // missing: the constructor's value
    EXPECT_TRUE(ErrorLines().empty());

    // Reversed member order reads the same record.
    PlayerData p;
    p.Intial();
    p.Name = "Ann & <Bob>";
    p.OnePairWonCounts = 4;
    p.NotFirstGame = true;
    std::string xml = Xml(p);
    // 13 is the length of "<PlayerData>\n", so open is where the first member's line starts and
    // close is where the last one ends.
    const auto open = xml.find("<PlayerData>\n") + 13, close = xml.find("</PlayerData>");
    std::vector<std::string> lines;
    // Each pass puts one line, line end included, at the front of the list. That works because
    // every member of this record takes exactly one line.
    for (std::size_t at = open; at < close;) {
        const std::size_t end = xml.find('\n', at) + 1;
        lines.insert(lines.begin(), xml.substr(at, end - at));
        at = end;
    }
    std::string reversed = xml.substr(0, open);
    for (const auto& l : lines)
        reversed += l;
    reversed += "</PlayerData>";
    const auto q = SerializerHelper::Deserialize<PlayerData>(reversed);
    ASSERT_TRUE(q);
    // Comparing the serialized texts checks every written member at once.
    EXPECT_EQ(Xml(*q), xml);
}

TEST_F(SerializerHelperTest, SettingsWithoutIsMusicLoadWithMusicOff) {
    const auto s = SerializerHelper::Deserialize<CommonSetting>(
        "<CommonSetting><IsSound>true</IsSound></CommonSetting>");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->IsMusic);
    EXPECT_TRUE(s->IsSound);
}

// A record written or edited elsewhere may carry tabs and carriage returns around a value
// (a character reference keeps a carriage return through the reading of line ends).
TEST_F(SerializerHelperTest, NumbersAndFlagsReadWithAnyWhiteSpaceAroundThem) {
    for (const char* space : {"\t", "\r", "\n", "&#13;", "&#9;", " \t\r\n"}) {
        const std::string s = space;
        // WinCount has white space only behind its value, so a number with nothing in front of it
        // is covered too.
        const auto read = SerializerHelper::Deserialize<CommonSetting>(
            "<CommonSetting><LaunchCount>" + s + "7" + s + "</LaunchCount><WinCount>-3" + s +
            "</WinCount><IsMusic>" + s + "true" + s + "</IsMusic></CommonSetting>");
        ASSERT_TRUE(read) << s;
        EXPECT_EQ(read->LaunchCount, 7) << s;
        EXPECT_EQ(read->WinCount, -3) << s;
        EXPECT_TRUE(read->IsMusic) << s;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

// Nothing of a refused record is returned, not even values read before the bad one. An empty
// element is no number, a fraction is no integer, and 99999999999 exceeds a 32-bit int. Flags are
// case-sensitive, so True fails here although the import of the old file accepts it.
TEST_F(SerializerHelperTest, ValuesThatDoNotParseFailTheWholeRecord) {
    const std::string cases[] = {
        "",
        "not xml",
        "<CommonSetting>",
        "<PlayerData />",
        "<CommonSetting /><CommonSetting />",
        "<CommonSetting /> trailing",
        "<CommonSetting><LaunchCount>abc</LaunchCount></CommonSetting>",
        "<CommonSetting><LaunchCount>99999999999</LaunchCount></CommonSetting>",
        "<CommonSetting><LaunchCount></LaunchCount></CommonSetting>",
        "<CommonSetting><LaunchCount>1.5</LaunchCount></CommonSetting>",
        "<CommonSetting><IsMusic>yes</IsMusic></CommonSetting>",
        "<CommonSetting><IsMusic>True</IsMusic></CommonSetting>",
        "<CommonSetting><IsMusic><b>true</b></IsMusic></CommonSetting>",
    };
    for (const std::string& xml : cases) {
        // Cleared so that the one line expected below belongs to this case alone.
        engine::Log::Clear();
        EXPECT_FALSE(SerializerHelper::Deserialize<CommonSetting>(xml)) << xml;
        EXPECT_THAT(ErrorLines(),
                    ElementsAre(StartsWith("#### Deserialize CommonSetting found error ")))
            << xml;
    }
    // Enum values are matched by exact name: neither a number nor another case will do. A bad
    // member inside a stepActions element fails the record as well, even though the writer does
    // not produce that element.
    const std::string enumCases[] = {
        "<GameData><state>Purple</state></GameData>",
        "<GameData><state>1</state></GameData>",
        "<GameData><state>playing</state></GameData>",
        "<GameData><stepActions><From>x</From></stepActions></GameData>",
    };
    for (const std::string& xml : enumCases)
        EXPECT_FALSE(SerializerHelper::Deserialize<GameData>(xml)) << xml;
}

TEST_F(SerializerHelperTest, WhatIsWrittenIsWellFormedWhateverWasRead) {
    // The reader decodes character references even to characters XML does not allow.
    auto p = SerializerHelper::Deserialize<PlayerData>(
        "<PlayerData><Name>a&#1;b&#xD800;d&#xFFFE;e&#xFFFF;f&#x1F;g</Name>"
        "<userId>\t\xC3\xA9\xF0\x9F\x98\x80&#x10FFFF;</userId></PlayerData>");
    ASSERT_TRUE(p);
    p->Coins = 5;
    const std::string xml = Xml(*p);
    EXPECT_TRUE(Security::IsUtf8(xml)) << "no surrogate or code point beyond U+10FFFF";
    EXPECT_EQ(xml.find("&#"), std::string::npos) << "no reference to a control character";
    // EF BF BE and EF BF BF are U+FFFE and U+FFFF, which are valid UTF-8 yet barred from XML, so
    // the IsUtf8 check above would let them pass.
    EXPECT_EQ(xml.find("\xEF\xBF\xBE"), std::string::npos);
    EXPECT_EQ(xml.find("\xEF\xBF\xBF"), std::string::npos);
    for (const char c : xml)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << int(c);
    const auto again = SerializerHelper::Deserialize<PlayerData>(xml);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Name, "abdefg");
    // The last four bytes are U+10FFFF, the highest code point, so the filter must not cut off the
    // upper edge.
    EXPECT_EQ(again->userId, "\t\xC3\xA9\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF") << "allowed ones stay";
    EXPECT_EQ(again->Coins, 5);

    // Bytes that are no UTF-8 at all are left out too.
    again->userId = "x\xFFy\xED\xA0\x80z\xC0\xAF";
    // FF cannot occur in UTF-8, ED A0 80 encodes a surrogate and C0 AF is an overlong "/". Only
    // those bytes are dropped, so x, y and z remain and the record still loads.
    const auto third = SerializerHelper::Deserialize<PlayerData>(Xml(*again));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->userId, "xyz");
}
