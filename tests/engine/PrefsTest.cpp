// The preference store on real SQLite files in a temporary folder: flushes, locks held by
// another process, damaged files, read-only and full disks, and the size bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/StoreFiles.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"

using engine::PrefStore;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
namespace fs = std::filesystem;

namespace {

using Rows = std::map<std::string, std::string>;

// Gives a test its own folder and the path of the store in it. The path exists only as a name at
// first, since no file is made here, so a test decides whether the store finds one.
struct TempDb {
    std::string dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declarations.
    std::string path = dir + "/prefs.sqlite3";
    // `memory`: on a memory disk where there is one.
    explicit TempDb(bool memory = false)
        : dir(memory ? MakeMemoryTempDir("fennick-prefs") : MakeTempDir("fennick-prefs")) {}
    ~TempDb() {
        std::error_code ec;
        // Owner rights are added back before the removal, since a folder without write permission
        // cannot be emptied. The error_code overloads keep the destructor from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
};

class PrefsTest : public ::testing::Test {
  protected:
    // The log is reached through static calls and outlives a test, so it is emptied here. Without
    // that, the checks on exact log contents would count lines of an earlier test.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    // Returns the text of every line in the log, whatever its level. An expectation of IsEmpty
    // therefore means that nothing at all was logged, not merely that no error was.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Lines())
            out.push_back(line.text);
        return out;
    }
};

// A failed ASSERT leaves only this helper, not its caller: MakeFile goes on to its inserts, and
// the test is marked as failed.
void Exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << err;
}

// A store file made by hand: `create` makes the table, each row is inserted as it is.
void MakeFile(const std::string& path, const Rows& rows,
              const std::string& create =
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
                  "value TEXT NOT NULL)") {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, create);
    for (const auto& [k, v] : rows) {
        sqlite3_stmt* st = nullptr;
        // Names no columns, so the same statement fits any table of two columns that `create`
        // makes, such as one with name and data. The rows go in by key order, because Rows is a
        // sorted map.
        sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, v.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// Reads the file through a connection of its own, past the store's memory, so it shows what was
// really written. A missing file or table makes the prepare fail and gives an empty map.
Rows ReadAllRaw(const std::string& path) {
    sqlite3* db = nullptr;
    Rows out;
    // Read-only and without the create flag, so looking at a store that was not flushed yet does
    // not bring its file into being.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::string ReadRaw(const std::string& path, const std::string& key) {
    const Rows rows = ReadAllRaw(path);
    const auto it = rows.find(key);
    return it == rows.end() ? "<none>" : it->second;
}

// Takes the file as raw bytes for comparisons before and after. A file that cannot be opened gives
// an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Overwrite(const std::string& path, std::size_t at, const std::string& bytes) {
    // Opening for both input and output keeps the existing contents, so only the bytes from `at`
    // on are replaced. Output alone would truncate the file.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files the store moved aside in `dir`.
std::vector<std::string> Aside(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // A test for the start of the name, so a journal moved aside as
        // "prefs.sqlite3-journal.damaged-..." is not counted here.
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0) out.push_back(e.path().string());
    }
    // Directory iteration has no defined order, so the paths are sorted to give the same result on
    // every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Six rows whose values each fill a few pages of their own.
Rows BigRows() {
    // k0 holds 9000 times 'A', k1 'B' and so on up to k5 with 'F'. At 9000 bytes a value does not
    // fit a page of 4096 and spills into overflow pages, so one ruined page can cost one row, and
    // the letter tells whose page it is.
    Rows rows;
    for (int i = 0; i < 6; ++i)
        rows["k" + std::to_string(i)] = std::string(9000, static_cast<char>('A' + i));
    return rows;
}

// A holder of the store's write lock in another connection, as another process would.
struct Locker {
    sqlite3* db = nullptr;
    explicit Locker(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        // EXCLUSIVE takes the lock at once instead of at the first write. With a rollback journal
        // it shuts out readers as well as writers, which the test of a store locked at start
        // depends on.
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    void Release() {
        // Makes a second call harmless: a test can release the lock early and the destructor then
        // finds db null and does nothing.
        if (!db) return;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~Locker() { Release(); }
};

}  // namespace

TEST_F(PrefsTest, SetChangesMemoryAndOnlyFlushWritesTheDatabase) {
    TempDb t;
    {
        PrefStore s(t.path);
        s.SetString("GameData", "abc");
        EXPECT_EQ(s.GetString("GameData"), "abc");
        // Read through a second connection while the store is open: the value is in memory, but
        // the file has no such row before the flush.
        EXPECT_EQ(ReadRaw(t.path, "GameData"), "<none>");
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(ReadRaw(t.path, "GameData"), "abc");
        // Set after the last flush and then dropped with the store. The reopened store must give
        // "abc", which shows that closing does not save by itself.
        s.SetString("GameData", "unsaved");
    }
    PrefStore again(t.path);
    EXPECT_EQ(again.GetString("GameData"), "abc");
    EXPECT_EQ(again.GetString("Missing", "fallback"), "fallback");
    EXPECT_FALSE(again.HasKey("Missing"));
    EXPECT_TRUE(again.Known("Missing")) << "absent, not unknown";
    EXPECT_THAT(Errors(), IsEmpty());
}

// A first start writes nothing until it has something to save: the file is made by the
// first flush, with what was set.
TEST_F(PrefsTest, AStoreThatDoesNotExistIsMadeByItsFirstFlush) {
    TempDb t;
    {
        PrefStore s(t.path);
        EXPECT_FALSE(fs::exists(t.path));
        EXPECT_TRUE(s.Known("GameData")) << "nothing stored is nothing unknown";
        s.SetString("GameData", "abc");
        EXPECT_FALSE(fs::exists(t.path));
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(ReadRaw(t.path, "GameData"), "abc");
    }
    PrefStore again(t.path);
    EXPECT_EQ(again.GetString("GameData"), "abc");
    EXPECT_THAT(Errors(), IsEmpty());
}

// A window's first frame does not wait for the disk: a flush asked for meanwhile is written
// when the hold ends, or when the store closes first; what was never flushed stays unsaved.
TEST_F(PrefsTest, AHeldFlushIsWrittenWhenTheHoldEndsOrTheStoreCloses) {
    TempDb t;
    {
        PrefStore s(t.path);
        s.HoldFlushes(true);
        s.SetString("LaunchCount", "2");
        // A held flush reports success although nothing has reached the file yet. The caller
        // learns that it was accepted, not that it was written.
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(ReadRaw(t.path, "LaunchCount"), "<none>");
        s.HoldFlushes(false);
        EXPECT_EQ(ReadRaw(t.path, "LaunchCount"), "2");

        // A hold with a change but no flush: ending it must not write, so the file stays at "2"
        // while memory has "3".
        s.HoldFlushes(true);
        s.SetString("LaunchCount", "3");
        s.HoldFlushes(false);
        EXPECT_EQ(ReadRaw(t.path, "LaunchCount"), "2") << "no flush was asked for";

        s.HoldFlushes(true);
        // LaunchCount "3" is still in memory alone from the hold before. This request is left
        // pending when the scope ends, so the destructor has to write it, together with the value
        // set after it.
        ASSERT_TRUE(s.Flush());
        s.SetString("After", "unsaved");
    }
    PrefStore again(t.path);
    EXPECT_EQ(again.GetString("LaunchCount"), "3") << "the held flush, written on closing";
    EXPECT_EQ(again.GetString("After"), "unsaved")
        << "a held flush writes what memory holds when it is written";
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PrefsTest, DeleteAndOverwriteSurviveAReopen) {
    TempDb t;
    {
        PrefStore s(t.path);
        s.SetString("a", "1");
        s.SetString("b", "2");
        ASSERT_TRUE(s.Flush());
        s.DeleteKey("a");
        // Replaces a value of one byte by one that spans several pages, in the same flush as a
        // deletion, so growing a row and removing another are both covered.
        s.SetString("b", std::string(30000, 'x'));
        ASSERT_TRUE(s.Flush());
    }
    PrefStore again(t.path);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetString("b").size(), 30000u);
}

TEST_F(PrefsTest, AFlushThatFailsLeavesTheOldValuesAndSaysWhyOnce) {
    TempDb t;
    // The second argument is the wait for a lock in milliseconds, as the timing test below shows
    // with 1000. A short one keeps the failing flushes quick.
    PrefStore s(t.path, 50);
    s.SetString("a", "old");
    ASSERT_TRUE(s.Flush());
    Locker other(t.path);
    s.SetString("a", "new");
    s.SetString("b", "new");
    EXPECT_FALSE(s.Flush());
    // The second failure in a row has the same cause and must add no line: the ElementsAre below
    // accepts exactly one.
    EXPECT_FALSE(s.Flush());
    other.Release();
    // "not an error" is SQLite's message for a connection whose last call succeeded. Its absence
    // shows that the reason was taken from the failing call, before another call replaced it.
    EXPECT_THAT(Errors(), ElementsAre(AllOf(HasSubstr("database is locked"),
                                            Not(HasSubstr("not an error")))));
    EXPECT_EQ(ReadRaw(t.path, "a"), "old");
    EXPECT_EQ(ReadRaw(t.path, "b"), "<none>");
    EXPECT_TRUE(s.Flush()) << "the changes are kept and written by the next flush";
    EXPECT_EQ(ReadRaw(t.path, "b"), "new");
}

TEST_F(PrefsTest, AStoreLockedAtStartNeverWritesTheRowsItCouldNotRead) {
    TempDb t;
    MakeFile(t.path, {{"PlayerData", "41 played"}, {"GameData", "a saved game"}});
    Locker other(t.path);
    // Made while the lock is held, so the load in the constructor gives up after its wait and the
    // session begins without any of the stored rows.
    PrefStore s(t.path, 50);
    other.Release();
    EXPECT_FALSE(s.Known("PlayerData"));
    EXPECT_EQ(s.GetString("PlayerData"), "") << "the app runs on defaults";
    EXPECT_THAT(Errors(), ElementsAre(AllOf(HasSubstr("cannot read"),
                                            HasSubstr("not written in this session"))));

    // The lock is gone by the time the app saves: still nothing it did not read is written.
    s.SetString("PlayerData", "0 played");
    s.SetString("GameData", "");
    // This key has no row in the file, but the session could not find that out. It must stay
    // unwritten too, which the comparison with exactly two rows checks.
    s.SetString("CommonSetting", "defaults");
    s.DeleteKey("GameData");
    // Flush returns true although it writes nothing. Leaving the file alone is the settled state
    // of this session, not a failed attempt to be repeated.
    EXPECT_TRUE(s.Flush());
    EXPECT_THAT(ReadAllRaw(t.path),
                ElementsAre(std::pair<const std::string, std::string>("GameData", "a saved game"),
                            std::pair<const std::string, std::string>("PlayerData", "41 played")));
    EXPECT_THAT(Errors(), SizeIs(1));

    // A new store without the lock reads the old rows. CommonSetting becomes known again, because
    // its absence has now been read from the file.
    PrefStore next(t.path, 50);
    EXPECT_EQ(next.GetString("PlayerData"), "41 played");
    EXPECT_TRUE(next.Known("CommonSetting"));
}

TEST_F(PrefsTest, ALockHeldElsewhereMakesOnlyTheFirstWaitLong) {
    TempDb t;
    PrefStore s(t.path, 1000);
    s.SetString("a", "1");
    // Nothing was flushed yet, so there is no file: the Locker's own sqlite3_open creates it, and
    // the store's first flush already meets the lock.
    Locker other(t.path);
    // Runs a flush that must fail and returns how long it took. Both calls meet the same held
    // lock, so a difference comes from the store's waiting alone.
    const auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(s.Flush());
        return std::chrono::steady_clock::now() - start;
    };
    // The lower bound sits a little under the 1000 ms asked for, as slack for timers. The upper
    // bound of 600 on the second flush is well below a full wait, so it fails if that flush waits
    // in full again.
    EXPECT_GE(timed(), std::chrono::milliseconds(900));
    EXPECT_LT(timed(), std::chrono::milliseconds(600)) << "the second flush waits briefly";
}

TEST_F(PrefsTest, ADamagedRowIsLoggedAndTheOtherRowsAreKept) {
    TempDb t;
    const Rows rows = BigRows();
    MakeFile(t.path, rows);
    // Ruin the first overflow page of k2's value.
    const std::string bytes = Bytes(t.path);
    // Finds k2's value by its letter and rounds down to the start of the page: a match at offset
    // 30000 would give 30000 / 4096 * 4096 = 28672.
    const std::size_t page = bytes.find(std::string(500, 'C')) / 4096 * 4096;
    // The first four bytes of an overflow page number the next one. Filled with 0xff they point
    // far past the end of the file, which SQLite reports as a malformed database, while the pages
    // of the other rows stay whole.
    Overwrite(t.path, page, std::string(4096, '\xff'));
    const std::string damaged = Bytes(t.path);

    PrefStore s(t.path);
    // Looked up right after construction: the damage is met while loading, and the file has been
    // moved before the constructor returns.
    const auto aside = Aside(t.dir);
    ASSERT_THAT(aside, SizeIs(1));
    // Two lines in this order: where the reading stopped and why, then where the file went and how
    // many rows were kept. Five is the six rows of BigRows without k2.
    EXPECT_THAT(Errors(),
                ElementsAre(AllOf(HasSubstr("reading " + t.path + " stopped after"),
                                  HasSubstr("malformed")),
                            AllOf(HasSubstr("moved it to " + aside[0]), HasSubstr("kept the 5"))));
    EXPECT_EQ(Bytes(aside[0]), damaged) << "the damaged file is kept as it was";
    Rows expected = rows;
    expected.erase("k2");
    for (const auto& [k, v] : expected)
        EXPECT_EQ(s.GetString(k), v) << k;
    EXPECT_EQ(ReadAllRaw(t.path), expected) << "the rows are in the new file at once";

    // Unlike a store that was locked at start, a recovered one accepts writes, even for the key
    // whose row was lost.
    s.SetString("k2", "fresh");
    EXPECT_TRUE(s.Flush());
    engine::Log::Clear();
    PrefStore next(t.path);
    EXPECT_EQ(next.GetString("k2"), "fresh");
    EXPECT_EQ(next.GetString("k5"), rows.at("k5"));
    EXPECT_THAT(Errors(), IsEmpty());
}

// Runs the store on files it cannot use as they are. In each case the old file must end up beside
// the new one, rows that are kept must have their stored values, and a save must last into the
// next start without further log lines.
TEST_F(PrefsTest, AnUnusableFileIsMovedAsideSalvagedAndSavingWorksAgain) {
    const Rows rows = {{"CommonSetting", "c"}, {"GameData", "g"}, {"PlayerData", "p"}};
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can capture nothing. The path and
        // the rows reach them as arguments.
        void (*make)(const std::string& path, const Rows& rows);
        bool salvagesAll;  // else: whatever it keeps is what was stored
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& p, const Rows&) {
             std::string junk(20000, '\0');
             // A fixed formula instead of a random source, so every run meets the same bytes:
             // index 1 gives 7919 % 251 = 138, index 2 gives 25.
             for (std::size_t i = 0; i < junk.size(); ++i)
                 junk[i] = static_cast<char>(i * 7919 % 251);
             std::ofstream(p, std::ios::binary) << junk;
         },
         false},
        {"truncated",
         [](const std::string& p, const Rows&) {
             MakeFile(p, BigRows());
             // Keeps the header and the first pages but cuts off the rest, so the file looks like
             // a database whose later pages are missing.
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         false},
        {"damaged first page, with a journal",
         [](const std::string& p, const Rows& r) {
             MakeFile(p, r);
             // The first 100 bytes are the SQLite database header. The rows behind it are
             // untouched, but the file no longer identifies itself as a database.
             Overwrite(p, 0, std::string(100, '\xff'));
             std::ofstream(p + "-journal", std::ios::binary) << "a journal of the damaged file";
         },
         false},
        {"a table without the primary key",
         [](const std::string& p, const Rows& r) {
             // The rows are all readable and only the table's definition is wrong, so this case
             // demands that every one of them is salvaged.
             MakeFile(p, r, "CREATE TABLE prefs(key TEXT, value TEXT)");
         },
         true},
        {"a table of other columns",
         [](const std::string& p, const Rows& r) {
             MakeFile(p, r, "CREATE TABLE prefs(name TEXT UNIQUE, data BLOB)");
         },
         true},
        {"a folder", [](const std::string& p, const Rows&) { fs::create_directories(p + "/x"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        TempDb t;
        c.make(t.path, rows);
        // Stays empty for the folder case, which has no bytes of its own. The comparison with the
        // file moved aside is skipped for it below.
        const std::string before = fs::is_regular_file(t.path) ? Bytes(t.path) : "";
        Rows kept;
        {
            PrefStore s(t.path);
            const auto aside = Aside(t.dir);
            ASSERT_THAT(aside, SizeIs(1));
            EXPECT_THAT(Errors(), Contains(HasSubstr("moved it to " + aside[0])));
            if (!before.empty()) {
                EXPECT_EQ(Bytes(aside[0]), before);
            }
            EXPECT_FALSE(fs::exists(t.path + "-journal")) << "it went with its file";
            // The keys cover both kinds of input: the three names of `rows` and, for the truncated
            // file, the first and last key of BigRows. Keys that a case never had are just not
            // found.
            for (const char* key : {"CommonSetting", "GameData", "PlayerData", "k0", "k5"})
                if (s.HasKey(key)) kept[key] = s.GetString(key);
            if (c.salvagesAll) {
                EXPECT_EQ(kept, rows);
            }
            // A case that does not promise full salvage may lose rows, but must not invent or
            // alter one. Each kept value is checked against the source its key belongs to.
            for (const auto& [k, v] : kept)
                EXPECT_TRUE(rows.count(k) ? rows.at(k) == v : BigRows().at(k) == v) << k;
            s.SetString("new", "1");
            EXPECT_TRUE(s.Flush());
        }
        engine::Log::Clear();
        // A second start on the replacement file. The empty log shows that the recovery does not
        // repeat, and the kept rows must have been stored rather than held in memory.
        PrefStore next(t.path);
        EXPECT_THAT(Errors(), IsEmpty());
        EXPECT_EQ(next.GetString("new"), "1");
        for (const auto& [k, v] : kept)
            EXPECT_EQ(next.GetString(k), v) << k;
    }
}

namespace {

// Reads of the store file fail as a failing disk's do (EIO) while `fails` says so.
struct ReadFaults {
    explicit ReadFaults(std::function<bool(long long offset)> fails) {
        engine::store_files::SetReadFault(
            [fails = std::move(fails)](const std::string& path, long long offset) {
                // Limits the faults to the store's own file: its journal and files moved aside
                // have other endings and are read normally.
                return path.ends_with("/prefs.sqlite3") && fails(offset);
            });
    }
    ~ReadFaults() { engine::store_files::SetReadFault(nullptr); }
    // A copy's destructor would remove the hook while the first object is still meant to keep it
    // in place.
    ReadFaults(const ReadFaults&) = delete;
    ReadFaults& operator=(const ReadFaults&) = delete;
};

// Every file of `dir` and its bytes (a link as "-> target", a folder as "<folder>").
Rows Folder(const std::string& dir) {
    Rows out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Asked first because is_directory follows links: a link to a folder would otherwise be
        // listed as a folder, and its target would be lost.
        if (e.is_symlink())
            out[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[name] = "<folder>";
        else
            out[name] = Bytes(e.path().string());
    }
    return out;
}

}  // namespace

TEST_F(PrefsTest, AReadErrorIsNotDamageTheStoreStaysWhereItIs) {
    const Rows rows = BigRows();
    struct Case {
        const char* what;
        // Makes a new predicate for each run, so its counter starts from zero and no state passes
        // between cases.
        std::function<bool(long long offset)> (*fails)();
        bool lasting;
    };
    const Case cases[] = {
        {"three failing reads, then none",
         [] {
             // Fails by count, whatever the offset: n is 0, 1 and 2 on the first three reads and
             // they fail, then the fourth finds 3 and succeeds.
             return std::function<bool(long long)>([n = 0](long long) mutable { return n++ < 3; });
         },
         false},
        {"one page that fails four times",
         [] {
             return std::function<bool(long long)>([n = 0](long long offset) mutable {
                 // The offset is tested first, so n counts the reads of this one page at byte
                 // 16384 and no others. It fails one time fewer than kReadAttempts, which leaves
                 // the last permitted attempt to succeed.
                 return offset == 4 * 4096 && n++ < engine::store_files::kReadAttempts - 1;
             });
         },
         false},
        {"every read fails",
         [] { return std::function<bool(long long)>([](long long) { return true; }); }, true},
        {"a page in the middle of the table fails for good",
         [] {
             return std::function<bool(long long)>(
                 [](long long offset) { return offset == 8 * 4096; });
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        TempDb t;
        MakeFile(t.path, rows);
        const Rows before = Folder(t.dir);
        {
            // Declared before the store, so the faults are in place for the load in its
            // constructor and, by the reverse order of destruction, last until the store has
            // closed.
            ReadFaults faults(c.fails());
            PrefStore s(t.path);
            if (c.lasting) {
                EXPECT_THAT(Errors(), ElementsAre(AllOf(HasSubstr("cannot read " + t.path),
                                                        HasSubstr("a read error that lasted"),
                                                        HasSubstr("writes nothing"))));
                for (const auto& [k, v] : rows)
                    EXPECT_FALSE(s.HasKey(k)) << "it runs on defaults: " << k;
            } else {
                EXPECT_THAT(Errors(), IsEmpty());
                for (const auto& [k, v] : rows)
                    EXPECT_EQ(s.GetString(k), v) << k;
            }
            // Compares names and contents of the whole folder, so a new journal, a copy or a
            // renamed file would show up as well as a changed store.
            EXPECT_EQ(Folder(t.dir), before) << "nothing moved aside";
            if (c.lasting) {
                s.SetString("k1", "defaults");
                s.SetString("new", "1");
                s.DeleteKey("k2");
                EXPECT_TRUE(s.Flush());
                EXPECT_EQ(Folder(t.dir), before) << "nothing written in this session";
                EXPECT_THAT(Errors(), SizeIs(1));
            }
        }
        engine::Log::Clear();
        // The faults are gone with the scope above. The same untouched file now reads in full,
        // which is why moving it aside for a read error would have been wrong.
        PrefStore next(t.path);
        EXPECT_EQ(next.GetString("k1"), rows.at("k1"));
        EXPECT_EQ(next.GetString("k5"), rows.at("k5"));
        EXPECT_THAT(Errors(), IsEmpty());
    }
}

TEST_F(PrefsTest, TheStoreNeverWritesThroughALinkItDidNotMake) {
    const Rows rows = {{"CommonSetting", "c"}, {"PlayerData", "p"}};
    struct Case {
        const char* what;
        const char* link;    // the name in the data folder that is a link
        bool targetIsStore;  // else the link dangles
        const char* logged;
    };
    for (const Case& c : {
             Case{"a dangling link for the store", "prefs.sqlite3", false, "it is a link"},
             Case{"a link to a store elsewhere", "prefs.sqlite3", true, "it is a link"},
             Case{"a dangling link for the journal", "prefs.sqlite3-journal", false,
                  "was not a file (a link)"},
         }) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        TempDb t;
        // Stands for a place outside the data folder. It is not a TempDb, so it is removed by hand
        // at the end of the loop.
        const std::string elsewhere = MakeTempDir("fennick-elsewhere");
        const std::string target = elsewhere + "/target";
        const bool storeIsLink = std::string(c.link) == "prefs.sqlite3";
        if (c.targetIsStore) MakeFile(target, rows);
        // When the link is the journal's, the store itself is an ordinary file beside it and its
        // rows must be read.
        if (!storeIsLink) MakeFile(t.path, rows);
        fs::create_symlink(target, t.dir + "/" + c.link);
        // With a dangling link this folder is empty. It must still be empty afterwards, since
        // opening such a link for creation would make a file at its target.
        const Rows outside = Folder(elsewhere);
        {
            PrefStore s(t.path);
            EXPECT_THAT(Errors(), Contains(HasSubstr(c.logged)));
            // Rows are expected wherever a store existed, including one reached through the link:
            // its records are taken over although the later save goes to a new file. The dangling
            // store link has nothing to read.
            if (c.targetIsStore || !storeIsLink) {
                EXPECT_EQ(s.GetString("PlayerData"), "p");
                EXPECT_EQ(s.GetString("CommonSetting"), "c");
            }
            s.SetString("PlayerData", "p2");
            EXPECT_TRUE(s.Flush());
        }
        EXPECT_EQ(Folder(elsewhere), outside) << "nothing created or changed outside";
        // symlink_status does not follow links, so this fails if the store's name is still a link,
        // even one to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.path)));
        EXPECT_EQ(ReadRaw(t.path, "PlayerData"), "p2");
        // The link is kept as it was, under a name beside the store.
        int links = 0;
        // Counts an entry if it is a link with the unchanged target and its name has the damaged
        // mark. Exactly one must match, whether it was the store's link or the journal's.
        for (const auto& [name, what] : Folder(t.dir))
            links += what == "-> " + target && name.find(".damaged-") != std::string::npos;
        EXPECT_EQ(links, 1);
        engine::Log::Clear();
        PrefStore next(t.path);
        EXPECT_EQ(next.GetString("PlayerData"), "p2");
        EXPECT_THAT(Errors(), IsEmpty());
        fs::remove_all(elsewhere);
    }
}

// A link the player made on the way to the folder (a home folder on another disk) is theirs
// to make: the store lives there as anywhere.
TEST_F(PrefsTest, AFolderReachedThroughALinkKeepsItsStore) {
    TempDb t;
    const std::string link = t.dir + "/link";
    fs::create_directories(t.dir + "/real");
    // The link is a folder on the way and not the store's own name. It must not be treated as the
    // links of the test above, and the empty log at the end confirms that nothing was moved.
    fs::create_directory_symlink(t.dir + "/real", link);
    {
        PrefStore s(link + "/prefs.sqlite3");
        s.SetString("PlayerData", "41 played");
        EXPECT_TRUE(s.Flush());
    }
    PrefStore next(link + "/prefs.sqlite3");
    EXPECT_EQ(next.GetString("PlayerData"), "41 played");
    EXPECT_EQ(ReadRaw(t.dir + "/real/prefs.sqlite3", "PlayerData"), "41 played");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PrefsTest, AJournalThatIsAFolderIsMovedAsideAndTheRecordsRead) {
    TempDb t;
    MakeFile(t.path, {{"PlayerData", "41 played"}});
    // The inner folder makes it non-empty, so a plain unlink or rmdir of the journal's name cannot
    // clear the way.
    fs::create_directories(t.path + "-journal/x");
    {
        PrefStore s(t.path);
        EXPECT_EQ(s.GetString("PlayerData"), "41 played");
        // The one line names the journal and not the store: the store was read from its place, and
        // the journal alone was moved.
        ASSERT_THAT(Errors(),
                    ElementsAre(AllOf(HasSubstr(t.path + "-journal was not a file"),
                                      HasSubstr("moved it to " + t.path + "-journal.damaged-"))));
        s.SetString("PlayerData", "42 played");
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(ReadRaw(t.path, "PlayerData"), "42 played");
    int aside = 0;
    for (const auto& [name, what] : Folder(t.dir))
        aside += name.rfind("prefs.sqlite3-journal.damaged-", 0) == 0 && what == "<folder>";
    EXPECT_EQ(aside, 1);
}

// The process killed at each step of a recovery in turn, the recovery at start and the one
// a flush runs into: after every kill the next start has every row the damaged file still
// gave, and the damaged file itself is kept byte for byte.
TEST_F(PrefsTest, AKillAtAnyStepOfARecoveryCostsNoRow) {
    const Rows rows = {{"CommonSetting", "c"}, {"GameData", "g"}, {"PlayerData", "p"}};
    struct Case {
        const char* what;
        // The file as the session finds it at start ...
        void (*make)(const std::string& path, const Rows& rows);
        // ... and the damage it meets at its flush (null: the file is damaged at start).
        void (*spoil)(const std::string& path);
        bool copies;  // the damaged file is kept as a copy, not a hard link
    };
    const auto wrongShape = [](const std::string& p, const Rows& r) {
        MakeFile(p, r, "CREATE TABLE prefs(key TEXT, value TEXT)");
    };
    // The key index's page ruined in place: the table still reads, an upsert does not.
    const auto ruinIndex = [](const std::string& p) {
        // Page 1 holds the schema, page 2 the table and page 3, at byte 8192, the index SQLite
        // makes for the primary key. Reading all rows passes over the table alone, while an upsert
        // has to search the index.
        Overwrite(p, 2 * 4096, std::string(4096, '\xff'));
        Overwrite(p, 24, "\x7f\x7f\x7f\x7f");  // the change counter: no cached page is trusted
    };
    const Case cases[] = {
        {"a table of the wrong shape at start", wrongShape, nullptr, false},
        {"a table of the wrong shape at start, kept as a copy", wrongShape, nullptr, true},
        {"a table of the wrong shape with a journal beside it, at start",
         [](const std::string& p, const Rows& r) {
             MakeFile(p, r, "CREATE TABLE prefs(key TEXT, value TEXT)");
             // A journal whose header is zeros has nothing to roll back, so the rows stay as they
             // are, but the recovery has a second file to deal with.
             std::ofstream(p + "-journal", std::ios::binary) << std::string(512, '\0');
         },
         nullptr, false},
        {"a damaged index found by a flush",
         [](const std::string& p, const Rows& r) { MakeFile(p, r); }, ruinIndex, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged;
        {
            // Builds the damaged file once, outside the kill loop, to know its exact bytes. This
            // relies on the same statements producing the same file each time.
            TempDb reference(true);
            c.make(reference.path, rows);
            if (c.spoil) c.spoil(reference.path);
            damaged = Bytes(reference.path);
        }
        int steps = 0;
        // Has no fixed end: k grows until a child gets through without being killed. If steps 1 to
        // 12 kill and 13 does not, the loop stops there with steps at 12.
        for (int k = 1;; ++k) {
            SCOPED_TRACE("killed at step " + std::to_string(k));
            TempDb t(true);
            c.make(t.path, rows);
            // The store runs in a child so that SIGKILL ends it without any cleanup. The kill step
            // and the copy setting are made in the child and do not affect the parent.
            const pid_t pid = fork();
            if (pid == 0) {
                engine::Log::SetEcho(false);
                // Has to be set before the store is made, because the recovery at start runs
                // inside its constructor.
                engine::store_files::KillAtStep(k);
                engine::store_files::KeepCopies(c.copies);
                PrefStore s(t.path);
                // Damages the file behind the back of the open store, so its load was good and the
                // flush is the first to meet the damage.
                if (c.spoil) c.spoil(t.path);
                s.SetString("PlayerData", "p2");
                s.Flush();
                // Leaves without running destructors: the child's copy of TempDb would otherwise
                // delete the folder the parent is about to inspect.
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            // Accepts two endings, the planned kill or a normal exit with 0. A crash in the
            // recovery would end with another signal and fails here.
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
            bool kept = false;
            // The name does not matter, since a kill may come before or after the move, but a
            // match in a journal does not count.
            for (const auto& [name, bytes] : Folder(t.dir))
                kept = kept || (!name.ends_with("-journal") && bytes == damaged);
            EXPECT_TRUE(kept) << "the damaged file is in the folder as it was";

            engine::Log::Clear();
            {
                PrefStore next(t.path);
                EXPECT_EQ(next.GetString("CommonSetting"), "c");
                EXPECT_EQ(next.GetString("GameData"), "g");
                // A killed run may have stopped before or after the new value was stored, so both
                // are right. A run that finished has no such excuse and must show "p2".
                if (killed)
                    EXPECT_THAT(next.GetString("PlayerData"), ::testing::AnyOf("p", "p2"));
                else
                    EXPECT_EQ(next.GetString("PlayerData"), "p2");
            }
            // Working files of an interrupted recovery may lie in the folder after a kill. By now
            // the next start has opened and closed, and it must have cleared them.
            for (const auto& [name, bytes] : Folder(t.dir))
                EXPECT_TRUE(name.find(".recovering") == std::string::npos &&
                            name.find(".copying") == std::string::npos)
                    << name << " is left over";
            if (!killed) break;
            steps = k;
        }
        std::cout << c.what << ": " << steps << " kill points\n";
        // Guards the test itself: if no kill took effect, the first child would exit normally,
        // steps would stay 0 and the checks above would have shown nothing about recovery.
        EXPECT_GE(steps, 8) << "the kills reached into the recovery";
    }
}

namespace {

// A small tmpfs of its own, where the test can mount one (root with the right to mount).
struct SmallDisk {
    std::string dir = MakeTempDir("fennick-disk");
    bool mounted = false;
    std::string why;
    explicit SmallDisk(const char* size) {
        const std::string options = std::string("size=") + size;
        mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
        // Read right after the failed mount, before another call can change errno. The failure is
        // kept and not asserted, so the test can skip and say why.
        if (!mounted) why = std::strerror(errno);
        // Kept for ReadOnly, whose remount passes the same size again.
        options_ = options;
    }
    bool ReadOnly(bool on) {
        // A remount sets the flags anew, so passing 0 in place of MS_RDONLY makes the disk
        // writable again.
        return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0),
                       options_.c_str()) == 0;
    }
    ~SmallDisk() {
        // Must come before the removal, because a folder that is a mount point cannot be deleted.
        // MNT_DETACH works even while a file on it is still open.
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

  private:
    std::string options_;
};

}  // namespace

TEST_F(PrefsTest, AReadOnlyOrFullDiskKeepsTheFileAndTheChangesAndTriesAgain) {
    struct Case {
        const char* what;
        bool (*spoil)(SmallDisk& disk);  // false when it cannot be done here
        void (*mend)(SmallDisk& disk);
    };
    const Case cases[] = {
        {"read-only", [](SmallDisk& d) { return d.ReadOnly(true); },
         [](SmallDisk& d) { d.ReadOnly(false); }},
        {"full",
         [](SmallDisk& d) {
             std::ofstream f(d.dir + "/filler", std::ios::binary);
             const std::string block(4096, 'f');
             // Writes blocks of 4096 bytes until one fails, which happens when the disk has no
             // room left. The filler then holds all the space the store would need.
             while (f.write(block.data(), static_cast<std::streamsize>(block.size())))
                 ;
             return true;
         },
         [](SmallDisk& d) { fs::remove(d.dir + "/filler"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        SmallDisk disk("512k");
        // Skips the whole test, not just this case, since a missing right to mount applies to
        // every case.
        if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.why << ")";
        const std::string path = disk.dir + "/prefs.sqlite3";
        MakeFile(path, {{"a", "old"}});
        ASSERT_TRUE(c.spoil(disk));
        // Opened after the disk was spoiled: reading must work without writing, and the old value
        // must be there.
        PrefStore s(path);
        EXPECT_EQ(s.GetString("a"), "old");
        const std::string before = Bytes(path);
        // 200000 bytes need about 49 pages of 4096, far more than the small file has, so a full
        // disk must refuse them. They still fit the 512k disk once it is mended.
        s.SetString("a", std::string(200000, 'n'));
        EXPECT_FALSE(s.Flush());
        EXPECT_FALSE(s.Flush());
        EXPECT_THAT(Errors(), ElementsAre(HasSubstr("tried again at the next save")))
            << "one line for the session";
        EXPECT_EQ(Bytes(path), before);
        // A failed flush must clean up after itself, so that the folder is left with the old store
        // and no trace of the attempt.
        EXPECT_FALSE(fs::exists(path + "-journal"));
        EXPECT_THAT(Aside(disk.dir), IsEmpty()) << "nothing is damaged";
        EXPECT_EQ(s.GetString("a").size(), 200000u) << "the change is kept in memory";
        c.mend(disk);
        // The same store object, with no new SetString: the change it held through two failures is
        // written as soon as the disk allows it.
        EXPECT_TRUE(s.Flush());
        EXPECT_EQ(ReadRaw(path, "a").size(), 200000u);
    }
}

TEST_F(PrefsTest, ValuesAboveTheBoundAreRefusedOnReadingAndOnSetting) {
    TempDb t;
    // One byte over the bound, next to a value of exactly the bound, so a comparison that is off
    // by one in either direction fails the test.
    const std::string huge(PrefStore::kMaxValueBytes + 1, 'h');
    const std::string largest(PrefStore::kMaxValueBytes, 'l');
    MakeFile(t.path, {{"big", huge}, {"fits", largest}, {"small", "s"}});
    PrefStore s(t.path);
    EXPECT_FALSE(s.HasKey("big"));
    EXPECT_EQ(s.GetString("fits").size(), largest.size());
    EXPECT_EQ(s.GetString("small"), "s");
    EXPECT_THAT(Errors(), ElementsAre(AllOf(HasSubstr("big"), HasSubstr("ignored"))));

    // A refused value leaves the earlier one in place, "s" and not empty or cut short, and adds a
    // line of its own to the log.
    s.SetString("small", huge);
    EXPECT_EQ(s.GetString("small"), "s");
    EXPECT_THAT(Errors(), SizeIs(2));
    // The bound itself is a value the store keeps, as it reads it.
    s.SetString("small", largest);
    EXPECT_EQ(s.GetString("small").size(), largest.size());
    EXPECT_THAT(Errors(), SizeIs(2));
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(ReadRaw(t.path, "small").size(), largest.size());
    // A record that could not be read is replaced at the next save, as a damaged one is.
    s.SetString("big", "b");
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(ReadRaw(t.path, "big"), "b");
}

// The whole app on a store it cannot read while it starts (another process holds it
// locked, or the disk fails every read), readable again by its first save: the records of
// the last session survive its saves, and the next start finds them.
TEST_F(PrefsTest, TheAppStartedOnAStoreItCannotReadLeavesTheLastSessionsRecordsAlone) {
    struct Case {
        const char* what;
        // Spoils the store until the returned object is destroyed.
        std::shared_ptr<void> (*spoil)(const std::string& path);
        const char* logged;
    };
    const Case cases[] = {
        {"locked by another process",
         [](const std::string& path) -> std::shared_ptr<void> {
             return std::make_shared<Locker>(path);
         },
         "not written in this session"},
        {"every read failing",
         [](const std::string&) -> std::shared_ptr<void> {
             return std::make_shared<ReadFaults>([](long long) { return true; });
         },
         "writes nothing in this session"},
    };
    auto play = [](HeadlessApp& app) {
        GameData::Instance().playMode = 1;
        // Set to false at the start of a session, so the true expected after the last launch has
        // to come from the stored records.
        GameData::Instance().IsContinue = false;
        GamePage::Instance()->Show(true);
        app.RunSeconds(4.5);
        app.Pause();
        app.Quit();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDb t;
        {
            // The first session runs in a scope of its own, so its store is closed before the file
            // is read for comparison.
            GameLaunch last;
            last.dataDir = t.dir;
            auto app = LaunchGame(last);
            PlayerData::Instance().OnePairPlayCounts = 41;
            PlayerData::Instance().OnePairWonCounts = 17;
            play(*app);
        }
        const Rows before = ReadAllRaw(t.path);
        ASSERT_THAT(before, SizeIs(3));
        {
            // In place before the app is made, so the app's start is what meets the fault.
            std::shared_ptr<void> spoiled = c.spoil(t.path);
            HeadlessApp::Options o;
            o.dataDir = t.dir;
            o.prefsBusyTimeoutMs = 50;
            HeadlessApp app(o);
            app.RunFrames(1);
            // Lifted after one frame and before any save. From here on the file could be written,
            // so the old rows survive because the store holds back and not because the disk or the
            // lock stops it.
            spoiled.reset();
            // The first session left 41 in this same singleton, so 0 also shows that a start does
            // not carry over the values of the app before it.
            EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, 0) << "it runs on defaults";
            play(app);
            EXPECT_THAT(app.LogLines(), Contains(HasSubstr(c.logged)));
        }
        EXPECT_EQ(ReadAllRaw(t.path), before);
        EXPECT_THAT(Aside(t.dir), IsEmpty());
        GameLaunch next;
        next.dataDir = t.dir;
        // A normal launch on the same folder: the counts of the first session return, and the
        // empty log shows that the spoiled session left nothing to repair.
        auto app = LaunchGame(next);
        EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, 41);
        EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, 17);
        EXPECT_TRUE(GameData::Instance().IsContinue);
        EXPECT_THAT(app->LogLines(), IsEmpty());
    }
}
