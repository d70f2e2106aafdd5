// The player's records against the worst a desktop can do to the binary: a second copy on
// the same data folder, and SIGKILL at any moment of play and saving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The binary, headless on `data`, running `script`; its stderr goes to `err`.
pid_t Spawn(const std::string& data, const std::string& script, const std::string& err,
            int seed = 5, const std::vector<std::string>& env = {}) {
    // FENNICK_BINARY may start with an emulator's command line (a cross build's tests).
    std::vector<std::string> args;
    std::istringstream words(FENNICK_BINARY);
    for (std::string w; words >> w;)
        args.push_back(w);
    args.insert(args.end(), {"--headless", "--seed", std::to_string(seed), "--data-dir", data,
                             "--script", script});
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& e : env) {
            const auto eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when it ended by a signal or did not end in time (then killed).
int Wait(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunBinary(const std::string& data, const std::string& script, const std::string& err) {
    return Wait(Spawn(data, script, err));
}

std::map<std::string, std::string> StoredRows(const std::string& data) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2((data + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

template <class T>
std::unique_ptr<T> Record(const std::map<std::string, std::string>& rows) {
    const auto it = rows.find(T::TypeName);
    if (it == rows.end()) return nullptr;
    const auto text = Security::Decrypt(it->second);
    return text ? SerializerHelper::Deserialize<T>(*text) : nullptr;
}

// The counts that may only ever rise while the script plays.
struct Counts {
    std::vector<int> values;
    static std::optional<Counts> Of(const std::map<std::string, std::string>& rows) {
        const auto p = Record<PlayerData>(rows);
        const auto c = Record<CommonSetting>(rows);
        const auto g = Record<GameData>(rows);
        std::string error;
        if (!p || !c || !g || !g->RebuildLists(error)) return std::nullopt;
        return Counts{{p->OnePairPlayCounts, p->TwoPairsPlayCounts, p->FourPairsPlayCounts,
                       p->OnePairWonCounts, p->TwoPairsWonCounts, p->FourPairsWonCounts,
                       c->LaunchCount}};
    }
    bool NotBelow(const Counts& before) const {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] < before.values[i]) return false;
        return true;
    }
    int Played() const { return values[0] + values[1] + values[2]; }
};

std::string Describe(const Counts& c) {
    std::string s;
    for (int v : c.values)
        s += std::to_string(v) + " ";
    return s;
}

// From the home page with a saved game: a new game of each variant in turn, a deal, and a
// save at every step a player could leave the app.
std::string PlayAndSaveScript(int games) {
    std::string s;
    for (int i = 0; i < games; ++i)
        s += "tap -150 -81\nwait 0.3\ntap 42 " +
             std::string(i % 3 == 0   ? "155"
                         : i % 3 == 1 ? "50"
                                      : "-60") +
             "\nwait 4.5\npause\nresume\ntap 275 163\nwait 1\npause\nresume\n"
             "back\nwait 0.3\ntap 6 -98\nwait 0.3\npause\nresume\n";
    return s + "quit\n";
}

// The first launch: past the help, through a first game and its tip, saved and left.
constexpr const char* kFirstSession =
    "wait 0.3\ntap 0 -134\nwait 0.3\ntap 0 -81\nwait 0.3\ntap 42 155\n"
    "wait 0.3\ntap 0 0\nwait 4.5\nback\nwait 0.3\ntap 6 -98\nwait 0.3\nquit\n";

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

}  // namespace

// Whatever stands at the lock file's path (nothing, a folder, a link to nowhere), a second
// copy on the data folder exits at once.
TEST(RecordSafety, ASecondCopyOnTheSameDataFolderExitsAtOnceWithAMessage) {
    struct Case {
        const char* what;
        void (*make)(const std::string& lockFile);
    };
    const Case cases[] = {
        {"nothing at the lock file's path", [](const std::string&) {}},
        {"a folder at the lock file's path",
         [](const std::string& f) { fs::create_directories(f + "/x"); }},
        {"a link to nowhere at the lock file's path",
         [](const std::string& f) { fs::create_symlink(f + ".target", f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = MakeTempDir("fennick-copies");
        const std::string data = out + "/data";
        const std::string hold = out + "/hold";
        fs::create_directories(data);
        const std::string lockFile = data + "/fennick-solitaire.lock";
        c.make(lockFile);
        ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
        // The first copy stops at its second dump until the test reads the pipe.
        const pid_t first =
            Spawn(data,
                  Write(out + "/first.script",
                        "wait 0.2\ndump " + out + "/ready.json\ndump " + hold + "\nquit\n"),
                  out + "/first.err");
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (!fs::exists(out + "/ready.json") && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(out + "/ready.json")) << Read(out + "/first.err");
        const auto before = StoredRows(data);

        const std::string quit = Write(out + "/second.script", "tap 0 -134\nwait 0.2\nquit\n");
        EXPECT_EQ(RunBinary(data, quit, out + "/second.err"), 1);
        const std::string err = Read(out + "/second.err");
        EXPECT_NE(
            err.find("Another copy of Fennick Solitaire is already using the data folder " + data),
            std::string::npos)
            << err;
        EXPECT_EQ(StoredRows(data), before) << "the second copy wrote nothing";

        // Let the first copy go on: it writes its dump into the pipe, quits normally, and
        // then a copy may start again.
        const int pipe = open(hold.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(pipe, 0);
        char buf[4096];
        bool got = false;
        while (Clock::now() < end) {
            const ssize_t n = read(pipe, buf, sizeof buf);
            if (n > 0) got = true;
            if (n == 0 && got) break;  // the writer closed it
            if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        close(pipe);
        EXPECT_TRUE(got);
        EXPECT_EQ(Wait(first), 0) << Read(out + "/first.err");
        EXPECT_EQ(RunBinary(data, quit, out + "/third.err"), 0) << Read(out + "/third.err");
        EXPECT_FALSE(fs::exists(lockFile + ".target")) << "nothing was made through the link";
        fs::remove_all(out);
    }
}

TEST(RecordSafety, ADataFolderThatCannotBeLockedIsNotRunUnguarded) {
    const std::string out = MakeTempDir("fennick-copies");
    const std::string data = Write(out + "/a-file", "") + "/data";
    EXPECT_EQ(RunBinary(data, Write(out + "/quit.script", "quit\n"), out + "/err"), 1);
    const std::string err = Read(out + "/err");
    EXPECT_NE(err.find("cannot use the data folder " + data), std::string::npos) << err;
    fs::remove_all(out);
}

// SIGKILL at random moments of a scripted session that plays and saves all the time; after
// each, the next start must find every record readable and no count lower than before.
TEST(RecordSafety, RandomKillsWhilePlayingAndSavingNeverLoseARecord) {
    const char* runsEnv = std::getenv("FENNICK_KILL_RUNS");
    const int runs = runsEnv ? std::atoi(runsEnv) : Sanitized() ? 10 : 100;
    const char* seedEnv = std::getenv("FENNICK_KILL_SEED");
    const unsigned seed =
        seedEnv ? static_cast<unsigned>(std::atoi(seedEnv)) : std::random_device{}();
    std::mt19937 random(seed);
    std::cout << "kill runs " << runs << ", seed " << seed << " (FENNICK_KILL_SEED replays it)\n";

    const std::string out = MakeTempDir("fennick-kills");
    const std::string data = out + "/data";
    const std::string err = out + "/stderr";
    const std::string check = Write(out + "/check.script", "dump " + out + "/check.json\nquit\n");
    const std::string play = Write(out + "/play.script", PlayAndSaveScript(12));
    ASSERT_EQ(RunBinary(data, Write(out + "/setup.script", kFirstSession), err), 0) << Read(err);
    const auto first = Counts::Of(StoredRows(data));
    ASSERT_TRUE(first);
    Counts last = *first;

    // A whole session unkilled sets the window the kills fall in; a session that ends
    // before its kill (the machine was slow when it was measured) narrows it.
    const auto start = Clock::now();
    ASSERT_EQ(RunBinary(data, play, err), 0) << Read(err);
    long window =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();

    int killed = 0, inTransaction = 0;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const pid_t pid = Spawn(data, play, err, i);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, window)(random)));
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ++killed;
            inTransaction += fs::exists(data + "/prefs.sqlite3-journal");
        } else {
            window = window * 3 / 4;
        }
        ASSERT_EQ(RunBinary(data, check, err), 0) << Read(err);
        const std::string dump = Read(out + "/check.json");
        EXPECT_NE(dump.find("\"log\":[]"), std::string::npos)
            << dump.substr(dump.find("\"log\""), 600);
        const auto now = Counts::Of(StoredRows(data));
        ASSERT_TRUE(now) << "every record is there and reads";
        EXPECT_TRUE(now->NotBelow(last)) << Describe(last) << "-> " << Describe(*now);
        last = *now;
    }
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    EXPECT_GT(last.Played(), first->Played()) << "the sessions played games";
    std::cout << killed << " of " << runs << " runs killed, " << inTransaction
              << " of them inside a write transaction\n";
    fs::remove_all(out);
}

// A damaged store (its rows in a table of another shape, a journal beside it) is recovered
// at start, and the process is killed at each step of that recovery in turn: every next
// start finds every record, the counts no lower and the saved game there to be continued.
TEST(RecordSafety, AKillAtAnyStepOfARecoveryAtStartNeverLosesARecord) {
    const std::string out = MakeMemoryTempDir("fennick-recovery");
    const std::string data = out + "/data";
    const std::string err = out + "/stderr";
    ASSERT_EQ(RunBinary(data, Write(out + "/setup.script", kFirstSession), err), 0) << Read(err);
    const auto rows = StoredRows(data);
    const auto stored = Counts::Of(rows);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(Record<GameData>(rows)->IsContinue);

    const std::string damaged = out + "/damaged.sqlite3";
    {
        sqlite3* db = nullptr;
        sqlite3_open(damaged.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value TEXT)", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : rows) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2)", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
    const std::string check =
        Write(out + "/check.script", "wait 0.1\ndump " + out + "/check.json\nquit\n");
    // Every step in a release build; every third under the sanitizers or an emulator, whose
    // starts are slow.
    const bool emulated = std::string(FENNICK_BINARY).find(' ') != std::string::npos;
    const int stride = Sanitized() || emulated ? 3 : 1;
    int reached = 0;
    for (int k = 1;; k += stride) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        ASSERT_LT(k, 500) << "the recovery ends";
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy_file(damaged, data + "/prefs.sqlite3");
        Write(data + "/prefs.sqlite3-journal", std::string(512, '\0'));
        const int status = Wait(
            Spawn(data, check, err, 5, {"FENNICK_TEST_KILL_IN_RECOVERY=" + std::to_string(k)}));
        if (status == 0) break;
        ASSERT_EQ(status, -1) << "killed, not failed: " << Read(err);
        reached = k;

        ASSERT_EQ(RunBinary(data, check, err), 0) << Read(err);
        const auto now = Counts::Of(StoredRows(data));
        ASSERT_TRUE(now) << "every record is there and reads";
        EXPECT_TRUE(now->NotBelow(*stored)) << Describe(*stored) << "-> " << Describe(*now);
        EXPECT_TRUE(Record<GameData>(StoredRows(data))->IsContinue) << "the saved game is there";
        const std::string dump = Read(out + "/check.json");
        EXPECT_NE(dump.find("\"page\":\"HomePage\""), std::string::npos)
            << "the home page, not the first-launch help: " << dump.substr(0, 400);
    }
    std::cout << "killed at " << reached << " steps inside the recovery (every " << stride << ")\n";
    EXPECT_GE(reached, 8) << "the kills reached into the recovery";
    fs::remove_all(out);
}
