#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kShortBusyTimeoutMs = 100;

class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) {
        rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    int Step() { return rc_ = sqlite3_step(st_); }
    void Reset() { sqlite3_reset(st_); }
    void Bind(int i, const std::string& text) {
        sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    std::optional<std::string> Text(int column) const {
        if (sqlite3_column_type(st_, column) == SQLITE_NULL) return std::nullopt;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
    }
    std::size_t Bytes(int column) const {
        sqlite3_column_text(st_, column);
        return static_cast<std::size_t>(sqlite3_column_bytes(st_, column));
    }

  private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

struct Column {
    std::string name, type;
    int pk = 0;
};

bool SameName(std::string a, const char* b) {
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    return a == b;
}

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The columns of the prefs table (none when there is no such table); the result code.
int TableColumns(sqlite3* db, std::vector<Column>& out) {
    Statement st(db, "PRAGMA table_info(prefs)");
    if (!st.ok()) return st.rc();
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW)
        out.push_back({st.Text(1).value_or(""), st.Text(2).value_or(""),
                       std::stoi(st.Text(5).value_or("0"))});
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Exactly the table this store creates: the flush's upsert depends on the key being the
// primary key.
bool RightShape(const std::vector<Column>& columns) {
    if (columns.size() != 2) return false;
    const auto key = std::find_if(columns.begin(), columns.end(),
                                  [](const Column& c) { return SameName(c.name, "key"); });
    const auto value = std::find_if(columns.begin(), columns.end(),
                                    [](const Column& c) { return SameName(c.name, "value"); });
    return key != columns.end() && value != columns.end() && key->pk == 1 &&
           SameName(key->type, "text") && value->pk == 0;
}

// The value of `column` when it fits the store's bound (a larger one is logged).
std::optional<std::string> BoundedValue(const Statement& st, int column, const std::string& key) {
    const std::size_t bytes = st.Bytes(column);
    if (bytes > PrefStore::kMaxValueBytes) {
        Log::Error("prefs: the stored value of " + Log::Excerpt(key) + " is " +
                   std::to_string(bytes) + " bytes, more than the " +
                   std::to_string(PrefStore::kMaxValueBytes) + " the store reads; it is ignored");
        return std::nullopt;
    }
    return st.Text(column).value_or("");
}

struct Salvaged {
    std::map<std::string, std::string> values;
    std::set<std::string> refused;  // rows read whose value is above the bound
};

// Every row of a damaged file that can still be read: the table in order, then from its
// end, then each key of the key index on its own, so one bad page loses only its rows.
// A table of another shape gives its "key" and "value" columns, or its first two.
Salvaged Salvage(const std::string& file) {
    Salvaged out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    std::vector<Column> columns;
    TableColumns(db, columns);
    std::string key, value;
    for (const Column& c : columns) {
        if (SameName(c.name, "key")) key = Quoted(c.name);
        if (SameName(c.name, "value")) value = Quoted(c.name);
    }
    if (columns.size() >= 2 && (key.empty() || value.empty())) {
        key = Quoted(columns[0].name);
        value = Quoted(columns[1].name);
    }
    if (!key.empty() && !value.empty()) {
        auto take = [&](Statement& st, bool later) {
            while (st.Step() == SQLITE_ROW) {
                const auto k = st.Text(0);
                if (!k || (!later && (out.values.count(*k) || out.refused.count(*k)))) continue;
                if (auto v = BoundedValue(st, 1, *k))
                    out.values[*k] = std::move(*v);
                else
                    out.refused.insert(*k);
            }
            return st.rc() == SQLITE_DONE;
        };
        const std::string rows = "SELECT " + key + ", " + value + " FROM prefs";
        Statement forward(db, rows);
        if (!take(forward, true)) {
            Statement backward(db, rows + " ORDER BY rowid DESC");
            take(backward, false);
            Statement keys(db, "SELECT " + key + " FROM prefs ORDER BY " + key);
            while (keys.Step() == SQLITE_ROW) {
                const auto k = keys.Text(0);
                if (!k || out.values.count(*k) || out.refused.count(*k)) continue;
                Statement one(db, rows + " WHERE " + key + " = ?1");
                one.Bind(1, *k);
                take(one, false);
            }
        }
    }
    sqlite3_close(db);
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

PrefStore::PrefStore(std::string path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {
    Open(true);
}

PrefStore::~PrefStore() {
    Close();
}

void PrefStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefStore::Fault PrefStore::Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Fault::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            busyTimeoutMs_ = std::min(busyTimeoutMs_, kShortBusyTimeoutMs);
            if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
            return Fault::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Fault::Damaged;
        default:
            return Fault::Other;
    }
}

void PrefStore::Report(int rc, const std::string& text) {
    // A read-only or full disk fails every flush of the session; once is enough to say so.
    if (reported_.insert(rc & 0xff).second) Log::Error("prefs: " + text);
}

bool PrefStore::Connect() {
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Report(rc,
               "cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    return true;
}

PrefStore::Fault PrefStore::CheckTable(std::string& error) {
    std::vector<Column> columns;
    int rc = TableColumns(db_, columns);
    if (rc == SQLITE_OK && columns.empty())
        rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
                          "value TEXT NOT NULL)",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return Classify(rc);
    }
    if (!RightShape(columns) && !columns.empty()) {
        error = "its prefs table has another shape";
        return Fault::Damaged;
    }
    return Fault::None;
}

bool PrefStore::Open(bool load) {
    if (db_) return true;
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    if (load && !existed) complete_ = true;  // nothing stored yet
    if (existed && !fs::is_regular_file(path_, ec)) return Recover("it is not a file", load);
    if (!Connect()) return false;
    std::string error;
    const Fault fault = CheckTable(error);
    if (fault == Fault::Damaged) return Recover(error, load);
    if (fault != Fault::None) {
        if (load && existed)
            Log::Error("prefs: cannot read " + path_ + ": " + error +
                       "; the records keep their stored values and are not written in this "
                       "session");
        else
            Report(SQLITE_CANTOPEN, "cannot use " + path_ + ": " + error);
        Close();
        return false;
    }
    return !load || ReadAll();
}

bool PrefStore::ReadAll() {
    std::size_t rows = 0;
    int rc;
    std::string error;
    {
        Statement st(db_, "SELECT key, value FROM prefs");
        rc = st.rc();
        if (st.ok()) {
            while ((rc = st.Step()) == SQLITE_ROW) {
                ++rows;
                const auto key = st.Text(0);
                if (!key) continue;
                readKeys_.insert(*key);
                if (auto value = BoundedValue(st, 1, *key)) values_[*key] = std::move(*value);
            }
        }
        if (rc == SQLITE_DONE) {
            complete_ = true;
            return true;
        }
        error = sqlite3_errmsg(db_);
    }
    const Fault fault = Classify(rc);
    Log::Error("prefs: reading " + path_ + " stopped after " + std::to_string(rows) +
               " rows: " + error +
               (fault == Fault::Damaged ? std::string()
                                        : "; the records not read keep their stored values and "
                                          "are not written in this session"));
    if (fault == Fault::Damaged) return Recover(error, true);
    return true;
}

bool PrefStore::Recover(const std::string& reason, bool load) {
    Close();
    std::string aside = path_ + ".damaged-" + UtcStamp();
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path_ + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Report(SQLITE_CANTOPEN, path_ + " cannot be used (" + reason +
                                    ") and cannot be moved aside: " + ec.message());
        return false;
    }
    // A journal left beside the new file would be played back into it.
    for (const char* suffix : kJournalSuffixes)
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);

    Salvaged salvaged = Salvage(aside);
    Log::Error("prefs: " + path_ + " could not be used (" + reason + "); moved it to " + aside +
               " and kept the " + std::to_string(salvaged.values.size()) +
               " records that could still be read");
    if (load) {
        values_ = std::move(salvaged.values);
        readKeys_ = std::move(salvaged.refused);
        for (const auto& [key, value] : values_)
            readKeys_.insert(key);
        complete_ = true;
    } else {
        // Rows never read in this session go to the new file as they were.
        for (auto& [key, value] : salvaged.values)
            if (!Known(key)) carried_[key] = std::move(value);
    }
    deleted_.clear();
    for (const auto& [key, value] : values_)
        if (Known(key)) dirty_.insert(key);
    if (!Connect()) return false;
    std::string error;
    if (CheckTable(error) != Fault::None) {
        Report(SQLITE_CANTOPEN, "cannot make a new " + path_ + ": " + error);
        Close();
        return false;
    }
    return WriteChanges(error) == Fault::None;
}

PrefStore::Fault PrefStore::WriteChanges(std::string& error) {
    const char* step = "begin";
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        step = "write";
        Statement up(db_,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        rc = !up.ok() ? up.rc() : del.rc();
        auto run = [&](Statement& st) {
            if (st.Step() != SQLITE_DONE) {
                rc = st.rc();
                error = sqlite3_errmsg(db_);  // before the reset clears it
                return false;
            }
            st.Reset();
            return true;
        };
        auto put = [&](const std::string& key, const std::string& value) {
            up.Bind(1, key);
            up.Bind(2, value);
            return run(up);
        };
        bool ok = rc == SQLITE_OK;
        if (!ok) error = sqlite3_errmsg(db_);
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it)
            ok = put(*it, values_[*it]);
        for (auto it = carried_.begin(); ok && it != carried_.end(); ++it)
            ok = put(it->first, it->second);
        for (auto it = deleted_.begin(); ok && it != deleted_.end(); ++it) {
            del.Bind(1, *it);
            ok = run(del);
        }
        if (ok) {
            step = "commit";
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
        }
    } else {
        error = sqlite3_errmsg(db_);
    }
    if (rc == SQLITE_OK) {
        dirty_.clear();
        deleted_.clear();
        carried_.clear();
        return Fault::None;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    const Fault fault = Classify(rc);
    if (fault != Fault::Damaged)
        Report(rc, "cannot save to " + path_ + " (" + step + "): " + error +
                       "; the changes are kept and tried again at the next save");
    // A file opened on a read-only disk stays read-only: the next flush connects anew.
    if (fault == Fault::Other) Close();
    return fault;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    if (value.size() > kMaxValueBytes) {
        Log::Error("prefs: the value for " + Log::Excerpt(key) + " is " +
                   std::to_string(value.size()) + " bytes, more than the " +
                   std::to_string(kMaxValueBytes) + " the store keeps; it is not changed");
        return;
    }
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

bool PrefStore::Known(const std::string& key) const {
    return complete_ || readKeys_.count(key) > 0;
}

bool PrefStore::Flush() {
    // A key whose stored value was never read is not written over it.
    std::erase_if(dirty_, [this](const std::string& key) { return !Known(key); });
    std::erase_if(deleted_, [this](const std::string& key) { return !Known(key); });
    if (dirty_.empty() && deleted_.empty() && carried_.empty()) return true;
    if (!Open(false)) return false;
    std::string error;
    const Fault fault = WriteChanges(error);
    if (fault == Fault::Damaged) return Recover(error, false);
    return fault == Fault::None;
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
