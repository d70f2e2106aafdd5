// Whole sessions of the binary driven by the scripts beside this file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/HeadlessApp.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a dump that was not written shows up
// as missing fragments in the checks.
std::string Read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs a script of tests/e2e with $OUT replaced by `out`; the exit status.
int RunScript(const std::string& name, const std::string& out, const std::string& data) {
    std::string text = Read(fs::path(FENNICK_E2E_DIR) / name);
    // Each search starts again from the front, so the loop ends only because `out` does not itself
    // contain "$OUT".
    for (std::size_t at; (at = text.find("$OUT")) != std::string::npos;)
        text.replace(at, 4, out);
    const std::string script = out + "/" + name;
    std::ofstream(script) << text;
    // Seed and window size are the same for each run. Stderr is overwritten each time, so a
    // failure message shows the latest run's output.
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                            FENNICK_BINARY + " --headless --seed 5 --size 1280x720 --data-dir " +
                            data + " --script " + script + " 2>" + out + "/stderr";
    const int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: an exit with 3 arrives as 768 on Linux
    // and is unpacked here. Anything but a normal exit becomes -1, which cannot pass for success.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The dump's text holds every fragment (the dump writes no spaces).
void ExpectHas(const std::string& dump, std::initializer_list<const char*> fragments) {
    for (const char* f : fragments)
        EXPECT_NE(dump.find(f), std::string::npos) << f << " in\n" << dump.substr(0, 400);
}

std::size_t Count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(ScriptedPlay, AFirstGameIsSavedLeftContinuedAndFoundAgainAtTheNextLaunch) {
    const std::string out = MakeTempDir("fennick-e2e");
    const std::string data = out + "/data";
    ASSERT_EQ(RunScript("first_game.script", out, data), 0) << Read(out + "/stderr");

    ExpectHas(Read(out + "/help.json"),
              {"\"pops\":[\"HelpPop\"]", "\"layer\":\"POP\"", "\"game\":null"});
    const std::string dealt = Read(out + "/after_deal.json");
    ExpectHas(dealt, {"\"page\":\"GamePage\"", "\"state\":\"Playing\"", "\"playMode\":1",
                      "\"steps\":1", "\"score\":499", "\"busy\":false"});
    // Thirteen ranks times eight gives the 104.
    EXPECT_EQ(Count(dealt, "\"suit\":\"Spade\""), 104u) << "one suit: eight times the spades";
    ExpectHas(Read(out + "/paused.json"), {"\"pops\":[\"PausePop\"]", "\"layer\":\"POP\""});
    ExpectHas(Read(out + "/home.json"), {"\"page\":\"HomePage\"", "\"pops\":[]", "btnContinue"});
    const std::string continued = Read(out + "/continued.json");
    ExpectHas(continued,
              {"\"page\":\"GamePage\"", "\"steps\":1", "\"score\":499", "\"state\":\"Playing\""});

    // A new process on the same data folder: what it shows of the first game can only come from
    // what was saved there.
    ASSERT_EQ(RunScript("second_launch.script", out, data), 0) << Read(out + "/stderr");
    ExpectHas(Read(out + "/relaunch.json"),
              {"\"page\":\"HomePage\"", "\"pops\":[]", "btnContinue"});
    const std::string again = Read(out + "/relaunch_continued.json");
    ExpectHas(again, {"\"page\":\"GamePage\"", "\"steps\":1", "\"score\":499"});
    // The board comes back card by card: the same cards in the same places (positions are
    // stored to seven digits, so they are compared to two decimals).
    auto board = [](const std::string& dump) {
        // Relies on "columns" standing before "selection" in the dump; without "columns", substr
        // throws and the test fails.
        std::string b = dump.substr(dump.find("\"columns\""));
        b = b.substr(0, b.find("\"selection\""));
        std::string text;
        // Only numbers with a decimal point match, so whole numbers must be equal to the digit.
        const std::regex number(R"(-?\d+\.\d+)");
        std::sregex_iterator it(b.begin(), b.end(), number), end;
        std::size_t last = 0;
        for (; it != end; ++it) {
            text += b.substr(last, static_cast<std::size_t>(it->position()) - last);
            char buf[32];
            // For example, 12.345678 and 12.345681 both become 12.35.
            std::snprintf(buf, sizeof buf, "%.2f", std::stod(it->str()));
            text += buf;
            last = static_cast<std::size_t>(it->position() + it->length());
        }
        return text + b.substr(last);
    };
    EXPECT_EQ(board(again), board(continued));
    // Reached after failed EXPECTs too, but a failed ASSERT returns earlier and leaves the folder
    // for inspection.
    fs::remove_all(out);
}
