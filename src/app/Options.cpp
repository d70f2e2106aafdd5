/*
 * Turns the command line into an Options and holds the usage text. ParseOptions walks argv once,
 * matches each argument by its full name, takes the next argument where a value is needed and
 * checks numbers before storing them. The first error ends the walk with a message, leaving in the
 * result what earlier options had set. Rules that span several options wait until after the loop,
 * so options may come in any order; when one is repeated, the last value stands.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

#include "engine/core/Numbers.h"
#include "model/Deal.h"

namespace {
// The whole string must be a decimal number within lo to hi, both included. from_chars skips no
// spaces and takes no plus sign, and it stops at the first foreign character, so "12x" fails on
// the end check. A number outside the range is still written to out, which is why callers parse
// into a local and copy it on success.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc{} && r.ptr == e && out >= lo && out <= hi;
}
}  // namespace

// The limits and defaults are written out by hand here. The parser and the Options initialisers
// hold their own, so a change to the deal range or the 10 second budget has to be made in both
// places.
std::string UsageText() {
    return "usage: fennick-solitaire [--headless] [--data-dir DIR] [--size WxH] [--seed N]\n"
           "                         [--deal D] [--script FILE] [--assets DIR] [--fps N]\n"
           "                         [--dpi N] [--version] [--help]\n"
           "  --headless       run without a window or audio (needs --script)\n"
           "  --data-dir DIR   keep the records in DIR/prefs.sqlite3 (default: the user data "
           "folder)\n"
           "  --size WxH       screen size in pixels (default: the last window size or 1280x720)\n"
           "  --seed N         seed the random generator, so a run can be replayed\n"
           "  --deal D         the next new game deals deal number D (1 to 999999999)\n"
           "  --script FILE    run the automation script FILE, then exit\n"
           "  --assets DIR     where Packed/, Sounds/ and Fonts/ are (default: found by itself)\n"
           "  --fps N          cap the frame rate of the window\n"
           "  --dpi N          the screen's dots per inch (default: the display's, 160 headless)\n"
           "  --version        print the version\n"
           "  --help           print this text\n"
           "       fennick-solitaire --solve --mode N --deal D [--budget SECONDS]\n"
           "       fennick-solitaire --solve-board FILE [--budget SECONDS]\n"
           "  --solve          print whether deal D of variant N (1 one suit, 2 two suits, 3 four\n"
           "                   suits) can be won, and a winning line, as one JSON object\n"
           "  --solve-board F  the same for a board in the saved game's text form\n"
           "  --budget S       how long the solver may take (default 10 seconds)\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the value and moves i past it, so the loop does not read
        // it again as an option. Whatever comes next is taken, even if it starts with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            // An empty folder could not be told from the option being absent, as dataDir starts
            // out empty.
            if (out.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "1280x720" splits at index 4 into "1280" and "720". The npos test has to come first,
            // since npos + 1 wraps to 0 and the height would be read from the whole string. A
            // second x, as in "1x2x3", stays in the height part and fails there.
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // Above 8192 a side, the screenshot surface alone would take gigabytes.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, w) ||
                !ParseInt(v.substr(x + 1), 64, 8192, h)) {
                error =
                    "--size wants WIDTHxHEIGHT in pixels from 64 to 8192 a side, for example "
                    "1280x720, not " +
                    v;
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
            out.sizeGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long s = 0;
            // Negative seeds are refused and the upper bound fits a long long, so the cast to
            // unsigned keeps the value.
            if (!ParseInt(v, 0, (1LL << 62), s)) {
                error = "--seed wants a whole number, not " + v;
                return false;
            }
            out.seed = static_cast<std::uint64_t>(s);
        } else if (a == "--deal") {
            if (!value(v)) return false;
            long long d = 0;
            if (!ParseInt(v, 1, Deal::MaxNumber, d)) {
                error = "--deal wants a deal number from 1 to " + std::to_string(Deal::MaxNumber) +
                        ", not " + v;
                return false;
            }
            out.deal = static_cast<std::uint32_t>(d);
        } else if (a == "--solve") {
            out.solve = true;
        } else if (a == "--solve-board") {
            if (!value(out.solveBoard)) return false;
            if (out.solveBoard.empty()) {
                error = "--solve-board needs a file";
                return false;
            }
        } else if (a == "--mode") {
            if (!value(v)) return false;
            long long m = 0;
            if (!ParseInt(v, 1, 3, m)) {
                error = "--mode wants the variant: 1 one suit, 2 two suits, 3 four suits; not " + v;
                return false;
            }
            out.mode = static_cast<int>(m);
        } else if (a == "--budget") {
            if (!value(v)) return false;
            double b = 0;
            // Parsed into a local with the same whole-string rule as ParseInt. The test below is
            // written !(b > 0) rather than b <= 0 so that a NaN is refused too.
            const auto r = engine::FromCharsGeneral(v.data(), v.data() + v.size(), b);
            // A day at most: the search holds its memory for as long as it runs.
            if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || !(b > 0) || b > 86400) {
                error = "--budget wants the solver's seconds, above 0 and at most 86400, not " + v;
                return false;
            }
            out.budget = b;
        } else if (a == "--dpi") {
            if (!value(v)) return false;
            long long d = 0;
            if (!ParseInt(v, 20, 2000, d)) {
                error = "--dpi wants the screen's dots per inch, 20 to 2000, not " + v;
                return false;
            }
            // The lower bound of 20 keeps a given value apart from 0, which stands for the option
            // not being used.
            out.dpi = static_cast<float>(d);
        } else if (a == "--fps") {
            if (!value(v)) return false;
            long long f = 0;
            if (!ParseInt(v, 1, 1000, f)) {
                error = "--fps wants a number of frames per second, not " + v;
                return false;
            }
            out.fps = static_cast<int>(f);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (out.solve && !out.solveBoard.empty()) {
        error = "--solve and --solve-board solve one thing each; give one of them";
        return false;
    }
    // Mode 0 means --mode was not given, because the parser accepts 1 to 3 only; deal is an
    // optional and needs no such marker.
    if (out.solve && (out.mode == 0 || !out.deal)) {
        error = "--solve needs --mode N and --deal D";
        return false;
    }
    if (!out.solve && out.solveBoard.empty() && out.mode != 0) {
        error = "--mode goes with --solve";
        return false;
    }
    return true;
}
