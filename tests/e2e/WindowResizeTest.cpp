// A real window (Xvfb, no window manager) made wider, taller and full screen while a game
// runs: what the X server shows afterwards is, pixel for pixel, what a fresh start at that
// size continuing the same game shows. Read from the server's own frame buffer (-fbdir),
// so a picture drawn but never sent, or sent only in part, shows as the player would see
// it. In the window-surface path (no graphics card) and with GL (Mesa on the CPU here).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "table/TableFixture.h"

namespace fs = std::filesystem;

namespace {

// An X window dump (XWD) of a 24-bit screen: 0xRRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
    }
};

bool ReadXwd(const std::string& path, Picture& out) {
    std::ifstream f(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 100) return false;
    auto card32 = [&](std::size_t field) {
        const auto* b = reinterpret_cast<const unsigned char*>(d.data()) + 4 * field;
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
               (std::uint32_t{b[2]} << 8) | b[3];
    };
    const std::uint32_t headerSize = card32(0), width = card32(4), height = card32(5),
                        byteOrder = card32(7), bitsPerPixel = card32(11), bytesPerLine = card32(12),
                        colors = card32(19);
    if (bitsPerPixel != 32) return false;
    const std::size_t start = headerSize + 12u * colors;
    if (d.size() < start + std::size_t{bytesPerLine} * height) return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.px.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* b = reinterpret_cast<const unsigned char*>(d.data()) + start +
                            std::size_t{y} * bytesPerLine + 4u * x;
            const std::uint32_t v =
                byteOrder == 0 ? (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0]
                               : (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
            out.px[std::size_t{y} * width + x] = v;
        }
    return true;
}

// The window on the black root: the box of every pixel that is not black.
Picture WindowOf(const Picture& screen) {
    int l = screen.width, t = screen.height, r = -1, b = -1;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if ((screen.at(x, y) & 0xf0f0f0) != 0) {
                l = std::min(l, x), r = std::max(r, x);
                t = std::min(t, y), b = std::max(b, y);
            }
    Picture w;
    if (r < l) return w;
    w.width = r - l + 1;
    w.height = b - t + 1;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            w.px.push_back(screen.at(x, y));
    return w;
}

// The clock label's box in pixels (it keeps running, so it is left out of the comparison).
struct Box {
    int l, t, r, b;
};
Box ClockBox(const std::string& dumpPath) {
    std::ifstream f(dumpPath);
    const nlohmann::json dump = nlohmann::json::parse(f);
    const float w = dump["screen"]["width"], h = dump["screen"]["height"];
    const float k = w / 800;
    for (const auto& o : dump["objects"])
        if (o["path"] == "GamePage/BackContainer/bg/clockValueNumber") {
            const auto& r = o["rect"];
            return {static_cast<int>((r[0].get<float>() + 400) * k) - 4,
                    static_cast<int>(h / 2 - r[3].get<float>() * k) - 4,
                    static_cast<int>((r[2].get<float>() + 400) * k) + 4,
                    static_cast<int>(h / 2 - r[1].get<float>() * k) + 4};
        }
    return {0, 0, 0, 0};
}

struct Shape {
    const char* command;  // what the running game is told
    int width, height;    // the window's size then, where a fresh start is made too
};

// The continue button's height on the home page of a screen w x h pixels.
int ContinueY(int w, int h) {
    return std::max(-81, -(h * 800 / w) / 2 + 120);
}

class WindowResizeTest : public TableTest {};

}  // namespace

TEST_F(WindowResizeTest, AResizedOrFullScreenWindowShowsWhatAFreshStartAtThatSizeShows) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // Emulated, every frame of these windows is drawn on an emulated CPU: minutes, for what
    // the build machine's run of the same window code already shows.
    if (std::string(FENNICK_BINARY).find("qemu") != std::string::npos)
        GTEST_SKIP() << "not under an emulator";
    const std::string dir = MakeTempDir("fennick-resize");
    // A late game, saved for continuing.
    Launch launch;
    launch.dataDir = dir + "/data";
    Open(launch);
    ArrangeLateGame();
    app().Pause();
    ASSERT_TRUE(GameData::Instance().IsContinue);
    app_.reset();

    // The X screen is just large enough for the 960x540 window, centred, to grow right and
    // down to each size (without a window manager its corner stays put).
    const Shape shapes[] = {
        {"window 1280 540", 1280, 540}, {"window 960 800", 960, 800}, {"fullscreen", 1600, 1060}};
    // One game resized in turn, and a fresh start at each size, each on its own copy of the
    // saved game; the run script copies the server's screen at each dump. `count` shapes.
    auto writeRun = [&](std::size_t count) {
        std::string resized =
            "wait 0.2\ntap 150 " + std::to_string(ContinueY(960, 540)) + "\nwait 0.3\n";
        std::string run =
            "set -e\nrun() {\n  name=$1; shift\n  rm -rf " + dir + "/d_$name\n  cp -r " + dir +
            "/data " + dir + "/d_$name\n  " + FENNICK_BINARY + " --data-dir " + dir +
            "/d_$name --seed 7 \"$@\" >/dev/null 2>" + dir + "/$name.err &\n  pid=$!\n}\n" +
            "snap() {\n  for i in $(seq 1 300); do [ -f " + dir +
            "/$1.json ] && break; sleep 0.05; done\n  sleep 0.4\n  cp " + dir +
            "/fb/Xvfb_screen0 " + dir + "/$1.xwd\n}\n";
        std::string snaps, fresh;
        for (std::size_t i = 0; i < count; ++i) {
            const Shape& s = shapes[i];
            const std::string n = std::to_string(i);
            // The player's own loop meets the change, drawing only what changed.
            resized +=
                std::string(s.command) + "\nidle 0.5\ndump " + dir + "/a" + n + ".json\nidle 0.6\n";
            snaps += "snap a" + n + "\n";
            std::ofstream(dir + "/b" + n + ".script")
                << "wait 0.2\ntap 150 " << ContinueY(s.width, s.height) << "\nwait 0.6\ndump "
                << dir << "/b" << n << ".json\nidle 0.6\nquit\n";
            fresh += "run b" + n + " --size " + std::to_string(s.width) + "x" +
                     std::to_string(s.height) + " --script " + dir + "/b" + n + ".script\nsnap b" +
                     n + "\nwait $pid\n";
        }
        std::ofstream(dir + "/a.script") << resized << "quit\n";
        std::ofstream(dir + "/run.sh")
            << run << "run a --size 960x540 --script " << dir << "/a.script\n"
            << snaps << "wait $pid\n"
            << fresh;
    };

    // GL draws every frame whole and has no surface to follow: one change shows it.
    struct Driver {
        const char* env;
        std::size_t shapes;
    };
    for (const Driver& driver :
         {Driver{"", std::size(shapes)}, Driver{"SDL_RENDER_DRIVER=opengl ", 1}}) {
        SCOPED_TRACE(*driver.env ? "GL" : "window surface");
        writeRun(driver.shapes);
        fs::remove_all(dir + "/fb");
        fs::create_directories(dir + "/fb");
        for (const auto& f : fs::directory_iterator(dir))
            if (f.path().extension() == ".json" || f.path().extension() == ".xwd")
                fs::remove(f.path());
        // Xlib and D-Bus keep a few allocations until exit: no leak reports for the game.
        const std::string cmd = std::string("env -u SDL_VIDEODRIVER ") + driver.env +
                                "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                                "xvfb-run -a -s '-screen 0 1600x1060x24 -fbdir " +
                                dir + "/fb' bash " + dir + "/run.sh";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        for (std::size_t i = 0; i < driver.shapes; ++i) {
            const Shape& s = shapes[i];
            const std::string n = std::to_string(i);
            SCOPED_TRACE(s.command);
            Picture a, b;
            ASSERT_TRUE(ReadXwd(dir + "/a" + n + ".xwd", a));
            ASSERT_TRUE(ReadXwd(dir + "/b" + n + ".xwd", b));
            const Picture wa = WindowOf(a), wb = WindowOf(b);
            ASSERT_EQ(wb.width, s.width);
            ASSERT_EQ(wb.height, s.height);
            ASSERT_EQ(wa.width, wb.width) << "the resized window shows all of itself";
            ASSERT_EQ(wa.height, wb.height);
            const Box clock = ClockBox(dir + "/b" + n + ".json");
            long differing = 0, compared = 0;
            for (int y = 0; y < wa.height; ++y)
                for (int x = 0; x < wa.width; ++x) {
                    if (x >= clock.l && x <= clock.r && y >= clock.t && y <= clock.b) continue;
                    ++compared;
                    const std::uint32_t p = wa.at(x, y), q = wb.at(x, y);
                    for (int sh : {0, 8, 16})
                        if (std::abs(static_cast<int>((p >> sh) & 0xff) -
                                     static_cast<int>((q >> sh) & 0xff)) > 24) {
                            ++differing;
                            break;
                        }
                }
            EXPECT_LT(differing, compared / 1000)
                << differing << " of " << compared << " pixels differ from a fresh start";
        }
    }
    fs::remove_all(dir);
}
