// The options record through the preference store: its defaults are the game without
// options, it comes back in the next run, and a damaged or unknown value falls back to its
// default with a log line while the rest is kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/PlayOptions.h"
#include "data/Security.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

class PlayOptionsTest : public EngineFixture {
  protected:
    void Restart() {
        engine::PlayerPrefs::Save();
        StartEngine();
    }
    static void Store(const std::string& body) {
        engine::PlayerPrefs::SetString(
            "PlayOptions",
            Security::Encrypt("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PlayOptions>\n" + body +
                              "</PlayOptions>"));
    }
};

}  // namespace

TEST_F(PlayOptionsTest, WithoutARecordEveryOptionIsOffAtNormalSpeed) {
    const PlayOptions& o = PlayOptions::Instance();
    EXPECT_FALSE(o.FourColourSuits);
    EXPECT_FALSE(o.LargePrint);
    EXPECT_FALSE(o.LeftHanded);
    EXPECT_EQ(o.AnimationSpeed, MotionSpeed::Normal);
    EXPECT_FALSE(o.OneTapMove);
    EXPECT_EQ(o.MotionFactor(), 1.f);
    EXPECT_THAT(ErrorLines(), IsEmpty());
    // Reading is not writing: the store holds no options until the player chooses some.
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayOptions"), "");
}

TEST_F(PlayOptionsTest, ChosenOptionsComeBackInTheNextRun) {
    PlayOptions& o = PlayOptions::Instance();
    o.FourColourSuits = true;
    o.LeftHanded = true;
    o.AnimationSpeed = MotionSpeed::Reduced;
    o.Save();
    const auto text = Security::Decrypt(engine::PlayerPrefs::GetString("PlayOptions"));
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, HasSubstr("<AnimationSpeed>Reduced</AnimationSpeed>"));
    Restart();
    const PlayOptions& back = PlayOptions::Instance();
    EXPECT_TRUE(back.FourColourSuits);
    EXPECT_FALSE(back.LargePrint);
    EXPECT_TRUE(back.LeftHanded);
    EXPECT_EQ(back.AnimationSpeed, MotionSpeed::Reduced);
    EXPECT_EQ(back.MotionFactor(), 0.f);
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayOptionsTest, AValueThatDoesNotParseKeepsItsDefaultAndTheRestIsRead) {
    // A newer build's speed, a damaged switch and an element this build does not know.
    Store(
        "  <LargePrint>true</LargePrint>\n  <AnimationSpeed>Turbo</AnimationSpeed>\n"
        "  <OneTapMove>yes</OneTapMove>\n  <Sparkles>true</Sparkles>\n"
        "  <LeftHanded>1</LeftHanded>\n");
    Restart();
    const PlayOptions& o = PlayOptions::Instance();
    EXPECT_TRUE(o.LargePrint);
    EXPECT_EQ(o.AnimationSpeed, MotionSpeed::Normal);
    EXPECT_FALSE(o.OneTapMove);
    EXPECT_TRUE(o.LeftHanded);
    EXPECT_THAT(ErrorLines(),
                ElementsAre(StartsWith("#### Deserialize PlayOptions keeps a default: the value "
                                       "'Turbo' of AnimationSpeed"),
                            StartsWith("#### Deserialize PlayOptions keeps a default: the value "
                                       "'yes' of OneTapMove")));
}

TEST_F(PlayOptionsTest, ADamagedRecordGivesDefaultsWithOneLineAndStaysStored) {
    struct Case {
        const char* what;
        std::string value;
    };
    const Case cases[] = {
        {"not scrambled", "FourColourSuits=true"},
        {"not XML", Security::Encrypt("<PlayOptions><LargePrint>")},
        {"another record", Security::Encrypt("<CommonSetting />")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::SetString("PlayOptions", c.value);
        Restart();
        EXPECT_FALSE(PlayOptions::Instance().FourColourSuits);
        EXPECT_FALSE(PlayOptions::Instance().LargePrint);
        EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith("#### ")));
        EXPECT_EQ(engine::PlayerPrefs::GetString("PlayOptions"), c.value);
    }
}
