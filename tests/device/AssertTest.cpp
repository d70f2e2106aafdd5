#include <gtest/gtest.h>

#include <cstdlib>

#include "device/Assert.h"
#include "support/EngineFixture.h"

namespace {

// Every test stops at a broken invariant, and so does every game binary a test starts.
const bool kFatalInTests = [] {
    Assert::SetFatal(true);
    ::setenv("FENNICK_FATAL_ASSERTS", "1", 1);
    return true;
}();

// A player's build: the failure is logged, the caller falls back.
class ReleaseAsserts : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Assert::SetFatal(false);
    }
    void TearDown() override {
        Assert::SetFatal(kFatalInTests);
        EngineFixture::TearDown();
    }
};

}  // namespace

TEST_F(ReleaseAsserts, AFailureIsLoggedOnceWithItsMessageAndTheCallerCarriesOn) {
    int composed = 0;
    auto message = [&] {
        ++composed;
        return std::string("column {0} is off the board");
    };
    EXPECT_TRUE(FENNICK_ASSERT(1 + 1 == 2, message(), 12));
    EXPECT_EQ(composed, 0);
    EXPECT_TRUE(engine::Log::Lines().empty());

    EXPECT_FALSE(FENNICK_ASSERT(1 + 1 == 3, message(), 12));
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    const std::string& line = engine::Log::Lines()[0].text;
    EXPECT_EQ(line.rfind("#### Assertion failed: column 12 is off the board (1 + 1 == 3) at ", 0),
              0u)
        << line;
    EXPECT_NE(line.find("AssertTest.cpp:"), std::string::npos) << line;
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
}

TEST(AssertDeathTest, TestsStopAtTheFirstFailure) {
    EXPECT_TRUE(Assert::Fatal());
    EXPECT_DEATH(FENNICK_ASSERT(false, "a {0} bug", "real"), "Assertion failed: a real bug");
}

TEST(AssertDeathTest, TheEnvironmentMakesFailuresStop) {
    // What a game binary started by a test sees: no override, the variable set.
    EXPECT_EXIT(
        {
            ::setenv("FENNICK_FATAL_ASSERTS", "1", 1);
            Assert::SetFatal(std::nullopt);
            std::exit(Assert::Fatal() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
