/*
 * Checks how placeholders are filled and where debugger lines end up. Without a console, errors
 * and warnings go to the engine log and debug lines are dropped. With the console on, lines of the
 * three levels appear there after an engine step and stay out of the log. Lines still waiting when
 * the console is switched off go to the log instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/Debugger.h"
#include "device/TextFormat.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TextFormat, Placeholders) {
    struct Case {
        std::string format;
        std::vector<FormatArg> args;
        std::string expected;
    };
    // A width counts digits without the sign, so -4 under 00 gives -04, and it never cuts:
    // 0xFF8000 under D3 keeps its eight digits, 16744448. A placeholder with no matching argument,
    // no number or no closing brace stays as written, and a format that does not suit the number,
    // as yyyy for 5, gives it plain.
    const std::vector<Case> cases = {
        {"{0:00}:{1:00}:{2:00}", {7, 5, 0}, "07:05:00"},
        {"{0:00}:{1:00}:{2:00}", {123, -4, 59}, "123:-04:59"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"{0} {1} {2}", {true, 2.5, -1.5f}, "True 2.5 -1.5"},
        {"{0:D3}|{0:X6}|{0:x}", {0xFF8000}, "16744448|FF8000|ff8000"},
        {"{0:F2}|{0:0.0}|{1:F1}", {3.14159, 2}, "3.14|3.1|2.0"},
        {"[{0,4}][{0,-4}]", {7}, "[   7][7   ]"},
        {"{{0}} {0}}}", {1}, "{0} 1}"},
        {"{3} {x} {0", {1}, "{3} {x} {0"},
        {"{1} {0}", {"a"}, "{1} a"},  // one past the last argument
        {"{0}", {}, "{0}"},
        {"{0:yyyy}", {5}, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFormat::Format(c.format, c.args), c.expected) << c.format;
}

class DebuggerTest : public EngineFixture {};

TEST_F(DebuggerTest, LinesStartWithTheMarkAndArgumentsFillTheMessage) {
    Debugger::Error("Serialize {0} found error {1}", "GameData", "disk full");
    Debugger::Error("no {0} arguments: braces stay");
    Debugger::Warn("low {0}", 3);
    Debugger::Debug("quiet");
    const auto& lines = engine::Log::Lines();
    ASSERT_EQ(lines.size(), 3u);  // debug lines are not kept
    EXPECT_EQ(lines[0].text, "#### Serialize GameData found error disk full");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].text, "#### no {0} arguments: braces stay");
    EXPECT_EQ(lines[2].text, "#### low 3");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Warning);
}

TEST_F(DebuggerTest, ConsoleShowsLinesInTheirLevelColour) {
    Debugger::EnableScreenOutput();
    // Switching on twice must still leave one console object, as the root count shows.
    Debugger::EnableScreenOutput();
    Debugger* console = Debugger::instance();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(engine().roots().size(), 1u);

    Debugger::SetColor(DebugLevel::Debug, engine::Color(0, 1, 0, 1));
    Debugger::Error("bad {0}", 1);
    Debugger::Warn("odd");
    Debugger::Debug("dev");
    // The console takes up the lines during a step.
    engine().Step(1.0 / 60);
    EXPECT_THAT(engine::Log::Lines(), IsEmpty());
    ASSERT_EQ(console->lines().size(), 3u);
    EXPECT_EQ(console->lines()[0].text, "#### bad 1");
    EXPECT_EQ(console->lines()[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(console->lines()[1].color, engine::Color(1, 0.77f, 0.25f, 1));
    EXPECT_EQ(console->lines()[2].color, engine::Color(0, 1, 0, 1));
    // SetColor is static and names no console, so the colour is put back by hand.
    Debugger::SetColor(DebugLevel::Debug, engine::Color::White());

    // No step follows before the switch-off, so this line is still waiting and must not be lost.
    Debugger::Error("pending");
    Debugger::DisableScreenOutput();
    EXPECT_EQ(Debugger::instance(), nullptr);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0].text, "#### pending");
    // instance() is null at once, but the object is only expected to be gone after a step.
    engine().Step(1.0 / 60);
    EXPECT_THAT(engine().roots(), IsEmpty());
}
