#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

PrefStore::PrefStore(std::string path) : path_(std::move(path)) {
    if (!Open()) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        Log::Error("prefs: cannot read " + path_ + ": " + sqlite3_errmsg(db_));
        return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (k) values_[k] = v ? v : "";
    }
    sqlite3_finalize(st);
}

PrefStore::~PrefStore() {
    if (db_) sqlite3_close(db_);
}

bool PrefStore::Open() {
    if (db_) return true;
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
        Log::Error("prefs: cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "?"));
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    char* err = nullptr;
    if (sqlite3_exec(db_,
                     "PRAGMA journal_mode=DELETE;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                     nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error("prefs: cannot prepare " + path_ + ": " + (err ? err : "?"));
        sqlite3_free(err);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
    deleted_.erase(key);
}

bool PrefStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) {
        dirty_.erase(key);
        deleted_.insert(key);
    }
}

bool PrefStore::Flush() {
    if (dirty_.empty() && deleted_.empty()) return true;
    if (!Open()) return false;
    auto fail = [this](const char* what) {
        Log::Error(std::string("prefs: flush failed (") + what + "): " + sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("begin");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &up, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) !=
            SQLITE_OK) {
        sqlite3_finalize(up);
        sqlite3_finalize(del);
        return fail("prepare");
    }
    bool ok = true;
    for (const auto& key : dirty_) {
        const std::string& value = values_[key];
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(up, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(up) == SQLITE_DONE;
        sqlite3_reset(up);
    }
    for (const auto& key : deleted_) {
        sqlite3_bind_text(del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
    }
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    if (!ok) return fail("write");
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    dirty_.clear();
    deleted_.clear();
    return true;
}

namespace {
PrefStore* Store() {
    return Engine::Current() ? &Engine::Current()->prefs() : nullptr;
}
}  // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Store() ? Store()->GetString(key, fallback) : fallback;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (Store()) Store()->SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return Store() && Store()->HasKey(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Store()) Store()->DeleteKey(key);
}
bool PlayerPrefs::Save() {
    return Store() && Store()->Flush();
}

}  // namespace engine
