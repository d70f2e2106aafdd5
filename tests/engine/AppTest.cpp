// The binary from outside: options, scripts and their failures.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <set>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Script.h"
#include "data/CommonSetting.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/prefs/PlayerPrefs.h"
#include "model/Deal.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;

namespace {

// Runs the built binary as a separate process and judges it by exit status, error text and the
// files it leaves; the script parser is also called directly. WriteScript puts commands into a
// temporary folder, Binary runs them through the shell, and the test then reads the dump, picture
// or preference store. Status 0 means success, 1 a failure while reading or running what was
// asked, and 2 a refused command line. Tests that need files use a folder of their own, so saved
// records do not pass between them.
struct RunResult {
    int status;
    std::string err;
};

// The text of env and args goes into a shell command unquoted. This lets env be assignments, a cd
// with &&, or xvfb-run, but a value with spaces must bring its own quotes. The redirections come
// last and so belong to the command that runs the binary.
RunResult Binary(const std::string& args, const std::string& env = "") {
    const std::string errFile = MakeTempDir("fennick-run") + "/stderr";
    const std::string cmd = env + " " + FENNICK_BINARY + " " + args + " >/dev/null 2>" + errFile;
    const int rc = std::system(cmd.c_str());
    std::ifstream f(errFile);
    std::stringstream ss;
    ss << f.rdbuf();
    fs::remove_all(fs::path(errFile).parent_path());
    // -1 stands for a run that did not end by a normal exit; it matches no status that a test
    // expects.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
}

// The name is fixed, so a second call for the same folder overwrites the first script; run one
// before writing the next. The temporary stream closes at the end of its statement, so the text is
// written out when the path is returned.
std::string WriteScript(const std::string& dir, const std::string& text) {
    const std::string p = dir + "/script.txt";
    std::ofstream(p) << text;
    return p;
}

}  // namespace

TEST(ScriptParse, ReportsTheFirstBadLineWithItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c :
         {Case{"wait 1\n\nbogus 1 2\n", "line 3: unknown command \"bogus\""},
          Case{"# comment\ntap 1\n", "line 2: tap takes 2 numbers, not 1"},
          Case{"tap 1 x\n", "line 1: \"x\" is not a number"},
          Case{"dump\n", "line 1: dump needs a file name"},
          Case{"drag 0 0 1 1 0\n", "line 1: drag STEPS must be a whole number from 1 to 10000"},
          Case{"wait -1\n", "line 1: wait takes 0 to 86400 seconds"},
          Case{"wait 1e300\n", "line 1: wait takes 0 to 86400 seconds"},
          Case{"idle -2\n", "line 1: idle takes 0 to 86400 seconds"},
          Case{"key\n", "line 1: key needs a key name, such as ctrl+z or 3"},
          Case{"key f13\n", "line 1: \"f13\" is not a key"},
          Case{"key ctrl+\n", "line 1: \"ctrl+\" is not a key"},
          Case{"key hyper+z\n", "line 1: \"hyper+z\" is not a key"},
          Case{"key z x\n", "line 1: key takes one key name, not \"x\""},
          Case{"window 1280\n", "line 1: window takes 2 numbers, not 1"},
          Case{"window 1280.5 720\n",
               "line 1: window takes whole numbers of pixels from 64 to 8192"},
          Case{"window 1280 63\n", "line 1: window takes whole numbers of pixels from 64 to 8192"},
          Case{"fullscreen 1\n", "line 1: fullscreen takes 0 numbers, not 1"}}) {
        std::vector<ScriptCommand> cmds;
        std::string err;
        EXPECT_FALSE(ParseScript(c.text, cmds, err));
        EXPECT_EQ(err, c.error);
    }
    std::vector<ScriptCommand> cmds;
    std::string err;
    // One script covers what must be accepted: a comment after a command, a carriage return, a
    // space in a file name, key names in either case and the limits 0, 86400, 64 and 8192.
    EXPECT_TRUE(ParseScript(
        "wait 0.5 # half a second\r\ndrag 0 0 10 10 3\ndump out dir/a.json\nkey Ctrl+Shift+Z\n"
        "key 0\nkey space\nwait 86400\nidle 0\nwindow 64 8192\n",  // the bounds themselves
        cmds, err))
        << err;
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[2].path, "out dir/a.json");
    EXPECT_EQ(cmds[3].chord, (engine::KeyChord{engine::KeyCode::Z, engine::Ctrl | engine::Shift}));
    EXPECT_EQ(cmds[4].chord, (engine::KeyChord{engine::KeyCode::Digit0, engine::NoMods}));
    EXPECT_EQ(cmds[5].chord, (engine::KeyChord{engine::KeyCode::Space, engine::NoMods}));
}

TEST(Binary, BadCommandLinesExitTwoWithTheUsage) {
    // A missing value, text that is not a number and a value out of range are all refused the same
    // way. A bare --headless is refused too.
    for (const char* args :
         {"--bogus", "--size 12", "--seed x", "--data-dir", "--headless", "--dpi 0", "--dpi x",
          "--deal", "--deal 0", "--deal 1000000000", "--deal 12x", "--deal -3"}) {
        const RunResult r = Binary(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
    }
    EXPECT_EQ(Binary("--version").status, 0);
}

TEST(Binary, HeadlessScriptRunsDumpsAndFailsOnALineItCannotRun) {
    const std::string dir = MakeTempDir("fennick-bin");
    const std::string dump = dir + "/d.json";
    const std::string ok = WriteScript(
        dir, "wait 0.25\nidle 0.25\ntap 0 0\ndump " + dump + "\nscreenshot " + dir + "/s.png\n");
    RunResult r = Binary("--headless --data-dir " + dir + "/data --seed 3 --script " + ok);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream f(dump);
    std::string json((std::istreambuf_iterator<char>(f)), {});
    // At 60 frames a second, wait and idle take 15 frames each, 30 of the 32; two more pass before
    // the dump is written. A change in how many frames a command uses shows up here.
    EXPECT_NE(json.find("\"frame\":32"), std::string::npos) << json;
    EXPECT_NE(json.find("\"designHeight\":450,\"dpi\":160,"), std::string::npos) << json;
    for (const char* cost : {"\"drawCalls\":", "\"textureBinds\":"})
        EXPECT_NE(json.find(cost), std::string::npos) << cost << " in the screen part";
    EXPECT_TRUE(fs::exists(dir + "/s.png"));
    EXPECT_TRUE(fs::exists(dir + "/data/prefs.sqlite3"));

    r = Binary("--headless --dpi 420 --data-dir " + dir + "/data --script " + ok);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream f420(dump);
    json.assign(std::istreambuf_iterator<char>(f420), {});
    EXPECT_NE(json.find("\"dpi\":420,"), std::string::npos) << json;

    const std::string bad = WriteScript(dir, "wait 0.1\ndump " + dir + "/no/such/dir/d.json\n");
    r = Binary("--headless --data-dir " + dir + "/data --script " + bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2: cannot write"), std::string::npos) << r.err;

    const std::string unreadable = WriteScript(dir, "wait 0.1\nfly away\n");
    r = Binary("--headless --data-dir " + dir + "/data --script " + unreadable);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2: unknown command"), std::string::npos);
    fs::remove_all(dir);
}

TEST(Binary, WhatItCannotDoFailsWithAMessage) {
    const std::string dir = MakeTempDir("fennick-bin");
    struct Case {
        const char* options;
        const char* script;  // null: the folder itself is given as the script
        int status;
        const char* message;
    };
    // /dev/full opens normally but refuses the data, so these cases need write errors to be
    // noticed, not just failed opens. The sizes lie beyond 8192, the first by a single pixel;
    // being options, they end with 2 and not 1.
    const Case cases[] = {
        {"", nullptr, 1, "is a folder"},
        {"", "wait 0.1\nscreenshot /dev/full\n", 1, "line 2: cannot write /dev/full"},
        {"", "dump /dev/full\n", 1, "line 1: cannot write /dev/full"},
        {"", "wait 1e300\n", 1, "line 1: wait takes 0 to"},
        {"--size 8193x720", "quit\n", 2, "64 to 8192"},
        {"--size 1280x9000", "quit\n", 2, "64 to 8192"},
    };
    for (const Case& c : cases) {
        const std::string script = c.script ? WriteScript(dir, c.script) : dir;
        const RunResult r = Binary(std::string("--headless --data-dir ") + dir + "/data " +
                                   c.options + " --script " + script);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}

TEST(Binary, ADealNumberOnTheCommandLineIsTheNextNewGamesDeal) {
    const std::string dir = MakeTempDir("fennick-bin");
    const std::string out = dir + "/d.json";
    // Past the first launch's help, new game, one suit, the first game's tip, the deal.
    const std::string s = WriteScript(dir,
                                      "wait 1\ntap 0 -134\nwait 0.5\ntap 0 -81\nwait 0.5\ntap 42 "
                                      "155\nwait 0.5\ntap 0 0\nwait 5\ndump " +
                                          out + "\n");
    const RunResult r =
        Binary("--headless --seed 3 --deal 4711 --data-dir " + dir + "/data --script " + s);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream f(out);
    const auto game = nlohmann::json::parse(f)["game"];
    EXPECT_EQ(game["deal"], 4711);
    // The stock, bottom first, is the deal's stock below the 54 cards dealt.
    Deal::Order stock;
    // The order holds 104 cards, bottom first, so card n from the top, counted from 0, is at 103 -
    // n. Column 0 ends with card 50 at index 53, and column 4 with card 44 at index 59, which is
    // where 53 - c and 63 - c come from.
    ASSERT_TRUE(Deal::StockOf(1, 4711, stock));
    ASSERT_EQ(game["stock"].size(), 50u);
    for (std::size_t k = 0; k < 50; ++k)
        EXPECT_EQ(game["stock"][k]["rank"], stock[k].rank) << k;
    // The opening deal takes the stock's top cards, column by column in rows: columns 0 to
    // 3 end with cards 50 to 53 from the top, columns 4 to 9 with cards 44 to 49.
    for (std::size_t c = 0; c < 10; ++c)
        EXPECT_EQ(game["columns"][c].back()["rank"], stock[c < 4 ? 53 - c : 63 - c].rank) << c;
    fs::remove_all(dir);
}

TEST(Binary, SameSeedAndScriptGiveTheSameDump) {
    const std::string dir = MakeTempDir("fennick-bin");
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const std::string out = dir + "/d" + std::to_string(i) + ".json";
        const std::string s = WriteScript(dir, "wait 2\ntap 0 0\nwait 1\ndump " + out + "\n");
        // Each run has its own data folder, so both are first launches; with a shared one the
        // second would start from the first's saved records. The dumps are compared whole, so a
        // dump must contain nothing that differs between runs, such as its own path.
        ASSERT_EQ(Binary("--headless --seed 9 --data-dir " + dir + "/data" + std::to_string(i) +
                         " --script " + s)
                      .status,
                  0);
        std::ifstream f(out);
        dumps[i].assign(std::istreambuf_iterator<char>(f), {});
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    fs::remove_all(dir);
}

TEST(Binary, MissingAssetsAndMissingDisplayAreClearFailures) {
    const std::string dir = MakeTempDir("fennick-bin");
    const std::string s = WriteScript(dir, "wait 0.1\n");
    RunResult r =
        Binary("--headless --assets " + dir + "/nothing --data-dir " + dir + " --script " + s);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("assets folder"), std::string::npos) << r.err;

    // Without --headless a window is needed. Both display variables are removed and the x11 driver
    // is forced, so this fails even on a desktop machine, and the message must point to
    // --headless.
    r = Binary("--data-dir " + dir, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

TEST(Binary, AHeadlessRunLeavesTheThreeRecordsScrambledInThePreferenceStore) {
    const std::string dir = MakeTempDir("fennick-bin");
    const std::string s = WriteScript(dir, "wait 0.2\nquit\n");
    ASSERT_EQ(Binary("--headless --data-dir " + dir + " --script " + s).status, 0);
    engine::PrefStore store(dir + "/prefs.sqlite3");
    for (const char* key : {"GameData", "PlayerData", "CommonSetting"}) {
        const auto xml = Security::Decrypt(store.GetString(key));
        ASSERT_TRUE(xml) << key;
        // rfind with position 0 matches only at the very start, so this is a test for the prefix:
        // the XML header, then a root element named like the key.
        EXPECT_EQ(
            xml->rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + std::string(key) + ">", 0),
            0u)
            << *xml;
    }
    const auto settings = SerializerHelper::Deserialize<CommonSetting>(
        *Security::Decrypt(store.GetString("CommonSetting")));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->LaunchCount, 1) << "the quit notice saved the raised launch count";
    EXPECT_TRUE(settings->NotNeedRestoreFromOldVersion);
    fs::remove_all(dir);
}

// An empty HOME is no home: the records go where they go without one, never under /.local.
TEST(Binary, AnEmptyHomeIsNoHome) {
    const std::string dir = MakeTempDir("fennick-bin");
    const std::string s = WriteScript(dir, "wait 0.1\nquit\n");
    // No --data-dir is given, so the program picks the folder itself. The cd makes its fallback,
    // relative to the working folder, land in dir; FENNICK_BINARY must be an absolute path for
    // this to work.
    const RunResult r =
        Binary("--headless --script " + s, "cd " + dir + " && env -u XDG_DATA_HOME HOME=");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir + "/.fennick-data/prefs.sqlite3"));
    fs::remove_all(dir);
}

// Under a display (Xvfb) the window opens and shows the scene, drawn into the window's
// surface as a machine without a GPU does, and with GL when asked for (Mesa draws that on
// the CPU here). A sanitizer build checks the first run for leaks, with libdbus's buffer
// kept until exit suppressed; the GL run's are off, as Mesa's driver is unloaded before the
// check, so its leaks cannot be told from anyone's.
TEST(Binary, TheWindowOpensUnderADisplayAndShowsTheGame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string leaks =
        std::string("LSAN_OPTIONS=suppressions=") + FENNICK_LSAN_SUPPRESSIONS + " ";
    for (const std::string& driver :
         {leaks, std::string("SDL_RENDER_DRIVER=opengl ASAN_OPTIONS=detect_leaks=0 ")}) {
        SCOPED_TRACE(driver);
        const std::string dir = MakeTempDir("fennick-bin");
        const std::string shot = dir + "/window.png";
        // The player's own loop runs a while before the picture is read back.
        const std::string s = WriteScript(dir, "wait 1\nidle 0.5\nscreenshot " + shot + "\nquit\n");
        // SDL_VIDEODRIVER is unset so that a setting from the test environment cannot replace the
        // real window. xvfb-run -a looks for a free display number, and the inner quotes keep the
        // screen size one argument. The dummy audio driver needs no sound device.
        const RunResult r = Binary("--data-dir " + dir + "/data --script " + s,
                                   "env -u SDL_VIDEODRIVER " + driver +
                                       "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 "
                                       "1280x720x24'");
        ASSERT_EQ(r.status, 0) << r.err;
        SDL_Surface* png = engine::LoadImageFile(shot.c_str());
        ASSERT_NE(png, nullptr);
        // In RGBA32 a pixel fills one Uint32 and rows have no padding, so the pixels can be walked
        // as one flat array of w * h.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(png);
        EXPECT_EQ(rgba->w, 1280);
        std::set<Uint32> colours;
        const auto* px = static_cast<const Uint32*>(rgba->pixels);
        // Every 97th pixel gives about 9500 samples of 1280 * 720. As 97 does not divide 1280, the
        // samples fall on different columns from row to row. A window of one plain colour would
        // give a count of 1, far below 50.
        for (int i = 0; i < rgba->w * rgba->h; i += 97)
            colours.insert(px[i]);
        SDL_FreeSurface(rgba);
        EXPECT_GT(colours.size(), 50u) << "the first-launch help is drawn, not an empty window";
        fs::remove_all(dir);
    }
}
