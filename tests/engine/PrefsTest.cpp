#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessApp.h"

using engine::PrefStore;
namespace fs = std::filesystem;

namespace {
struct TempDb {
    std::string dir = MakeTempDir("fennick-prefs");
    std::string path = dir + "/prefs.sqlite3";
    ~TempDb() { fs::remove_all(dir); }
};

std::string ReadRaw(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}
}  // namespace

TEST(PrefStore, SetChangesMemoryAndOnlyFlushWritesTheDatabase) {
    TempDb t;
    {
        PrefStore s(t.path);
        s.SetString("GameData", "abc");
        EXPECT_EQ(s.GetString("GameData"), "abc");
        EXPECT_EQ(ReadRaw(t.path, "GameData"), "<none>");
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(ReadRaw(t.path, "GameData"), "abc");
        s.SetString("GameData", "unsaved");
    }
    PrefStore again(t.path);
    EXPECT_EQ(again.GetString("GameData"), "abc");
    EXPECT_EQ(again.GetString("Missing", "fallback"), "fallback");
    EXPECT_FALSE(again.HasKey("Missing"));
}

TEST(PrefStore, DeleteAndOverwriteSurviveAReopen) {
    TempDb t;
    {
        PrefStore s(t.path);
        s.SetString("a", "1");
        s.SetString("b", "2");
        ASSERT_TRUE(s.Flush());
        s.DeleteKey("a");
        s.SetString("b", std::string(30000, 'x'));
        ASSERT_TRUE(s.Flush());
    }
    PrefStore again(t.path);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetString("b").size(), 30000u);
}

TEST(PrefStore, AFlushThatFailsLeavesTheOldValuesAndIsReported) {
    TempDb t;
    PrefStore s(t.path);
    s.SetString("a", "old");
    ASSERT_TRUE(s.Flush());
    // Another connection holds the write lock: the flush must fail as a whole.
    sqlite3* other = nullptr;
    sqlite3_open(t.path.c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    s.SetString("a", "new");
    s.SetString("b", "new");
    EXPECT_FALSE(s.Flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(ReadRaw(t.path, "a"), "old");
    EXPECT_EQ(ReadRaw(t.path, "b"), "<none>");
    EXPECT_TRUE(s.Flush()) << "the changes are kept and written by the next flush";
    EXPECT_EQ(ReadRaw(t.path, "b"), "new");
}

TEST(PrefStore, AnUnreadableFileStartsEmptyWithoutCrashing) {
    TempDb t;
    {
        std::ofstream f(t.path);
        f << "this is not a database";
    }
    engine::Log::SetEcho(false);
    PrefStore s(t.path);
    EXPECT_EQ(s.GetString("GameData"), "");
}
