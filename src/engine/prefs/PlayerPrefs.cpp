#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/StoreFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kShortBusyTimeoutMs = 100;
const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};
// The one table, as every store file has it.
constexpr const char* kTable = "prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

bool IsIo(int rc) {
    return (rc & 0xff) == SQLITE_IOERR;
}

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
    std::string readError;          // set when a read failed: the rows are not all there
};

// An address that opens `file` read-only as immutable: SQLite neither locks it nor plays
// a journal back into it, so the file stays byte for byte as it was.
std::string ImmutableUri(const std::string& file) {
    std::string uri = file.rfind('/', 0) == 0 ? "file://" : "file:";
    for (const char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[c & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Every row of a damaged file that can still be read: the table in order, then from its
// end, then each key of the key index on its own, so one bad page loses only its rows.
// A table of another shape gives its "key" and "value" columns, or its first two. Only a
// plain file (or one a link names) is read; a read error stops it.
Salvaged Salvage(const std::string& file) {
    Salvaged out;
    std::error_code ec;
    const fs::file_type type = fs::status(file, ec).type();
    if (type == fs::file_type::none) out.readError = ec.message();
    if (type != fs::file_type::regular) return out;
    sqlite3* db = nullptr;
    auto failed = [&](int rc) {
        if (IsIo(rc) && out.readError.empty())
            out.readError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return !out.readError.empty();
    };
    const int rc = sqlite3_open_v2(ImmutableUri(file).c_str(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, store_files::VfsName());
    if (rc != SQLITE_OK) {
        failed(rc);
        sqlite3_close(db);
        return out;
    }
    std::vector<Column> columns;
    failed(TableColumns(db, columns));
    std::string key, value;
    for (const Column& c : columns) {
        if (SameName(c.name, "key")) key = Quoted(c.name);
        if (SameName(c.name, "value")) value = Quoted(c.name);
    }
    if (columns.size() >= 2 && (key.empty() || value.empty())) {
        key = Quoted(columns[0].name);
        value = Quoted(columns[1].name);
    }
    if (!key.empty() && !value.empty() && out.readError.empty()) {
        auto take = [&](Statement& st, bool later) {
            if (!st.ok()) {
                failed(st.rc());
                return false;
            }
            while (st.Step() == SQLITE_ROW) {
                const auto k = st.Text(0);
                if (!k || (!later && (out.values.count(*k) || out.refused.count(*k)))) continue;
                if (auto v = BoundedValue(st, 1, *k))
                    out.values[*k] = std::move(*v);
                else
                    out.refused.insert(*k);
            }
            failed(st.rc());
            return st.rc() == SQLITE_DONE;
        };
        const std::string rows = "SELECT " + key + ", " + value + " FROM prefs";
        Statement forward(db, rows);
        if (!take(forward, true) && out.readError.empty()) {
            Statement backward(db, rows + " ORDER BY rowid DESC");
            take(backward, false);
            Statement keys(db, "SELECT " + key + " FROM prefs ORDER BY " + key);
            failed(keys.rc());
            while (out.readError.empty() && keys.Step() == SQLITE_ROW) {
                const auto k = keys.Text(0);
                if (!k || out.values.count(*k) || out.refused.count(*k)) continue;
                Statement one(db, rows + " WHERE " + key + " = ?1");
                one.Bind(1, *k);
                take(one, false);
            }
            failed(keys.rc());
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

// `base`, or `base` with "-2", "-3", ... when a file of that name exists.
std::string FreeName(const std::string& base) {
    std::error_code ec;
    std::string name = base;
    for (int n = 2; fs::symlink_status(name, ec).type() != fs::file_type::not_found; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// "`what` `file`: " and the system's reason for the last call's failure.
std::string Errno(const char* what, const std::string& file) {
    const int e = errno;
    return std::string(what) + " " + file + ": " + std::strerror(e);
}

// A copy of `from` at `to` that exists only once complete: written under `temp`, synced,
// then renamed.
bool CopyFile(const std::string& from, const std::string& to, const std::string& temp,
              std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return error = Errno("cannot open", from), false;
    store_files::Step();
    const int out =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    if (!ok) error = Errno("cannot make", temp);
    char buf[1 << 16];
    while (ok) {
        // A read error stops the copy, and so the recovery, before anything has changed.
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("cannot read", from);
            ok = false;
            break;
        }
        store_files::Step();
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w >= 0)
                done += w;
            else if (errno != EINTR)
                ok = (error = Errno("cannot write", temp), false);
        }
    }
    ::close(in);
    store_files::Step();
    if (ok && ::fsync(out) != 0) ok = (error = Errno("cannot sync", temp), false);
    if (out >= 0) ::close(out);
    store_files::Step();
    if (ok && ::rename(temp.c_str(), to.c_str()) != 0)
        ok = (error = Errno("cannot rename", temp), false);
    return ok;
}

void SyncFolder(const std::string& file) {
    std::string dir = fs::path(file).parent_path().string();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new store file at `file` holding `rows`, in one transaction.
bool WriteStoreFile(const std::string& file, const std::map<std::string, std::string>& rows,
                    std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             store_files::VfsName());
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, (std::string("BEGIN; CREATE TABLE ") + kTable).c_str(), nullptr,
                          nullptr, nullptr);
    if (rc == SQLITE_OK) {
        Statement put(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)");
        rc = put.rc();
        for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
            put.Bind(1, it->first);
            put.Bind(2, it->second);
            rc = put.Step() == SQLITE_DONE ? SQLITE_OK : put.rc();
            put.Reset();
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

}  // namespace

PrefStore::PrefStore(std::string path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {
    Open(true);
}

PrefStore::~PrefStore() {
    HoldFlushes(false);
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
        case SQLITE_IOERR:
            return Fault::Io;
        default:
            return Fault::Other;
    }
}

void PrefStore::Report(int rc, const std::string& text) {
    // A read-only or full disk fails every flush of the session; once is enough to say so.
    if (reported_.insert(rc & 0xff).second) Log::Error("prefs: " + text);
}

bool PrefStore::Connect(bool load) {
    // Not SQLITE_OPEN_NOFOLLOW: it refuses a link anywhere in the path, such as a home
    // folder that is one. Open has made sure the file itself is no link.
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   store_files::VfsName());
    if (rc != SQLITE_OK) {
        // The open reads the file's header.
        const std::string error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        if (load && IsIo(rc)) return ReadFailed(error);
        Report(rc, "cannot open " + path_ + ": " + error);
        return false;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    return true;
}

bool PrefStore::MendJournals() {
    for (const char* suffix : kJournalSuffixes) {
        const std::string journal = path_ + suffix;
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(journal, ec).type();
        if (type == fs::file_type::not_found || type == fs::file_type::regular ||
            type == fs::file_type::none)
            continue;
        // A folder stops every open; a link would be written through.
        const std::string aside = FreeName(journal + ".damaged-" + UtcStamp());
        fs::rename(journal, aside, ec);
        if (ec) {
            Report(SQLITE_CANTOPEN,
                   journal + " is not a file and cannot be moved aside: " + ec.message());
            return false;
        }
        Log::Error("prefs: " + journal + " was not a file (" +
                   (type == fs::file_type::directory ? "a folder"
                    : type == fs::file_type::symlink ? "a link"
                                                     : "not a plain file") +
                   "); moved it to " + aside);
    }
    return true;
}

PrefStore::Fault PrefStore::CheckTable(std::string& error) {
    std::vector<Column> columns;
    int rc = TableColumns(db_, columns);
    if (rc == SQLITE_OK && columns.empty())
        rc = sqlite3_exec(db_, (std::string("CREATE TABLE IF NOT EXISTS ") + kTable).c_str(),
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
    bool existed = false;
    if (path_ != ":memory:") {
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(path_, ec).type();
        if (type == fs::file_type::none) {
            if (load) return ReadFailed(ec.message());
            Report(SQLITE_IOERR, "cannot use " + path_ + ": " + ec.message());
            return false;
        }
        existed = type != fs::file_type::not_found;
        if (type == fs::file_type::symlink) return Recover("it is a link", load);
        if (existed && type != fs::file_type::regular) return Recover("it is not a file", load);
        if (!MendJournals()) return false;
    }
    if (load && !existed) {
        // Nothing stored yet. The first flush makes the file: a start that has nothing to
        // save (or saves after its first frame) does not wait for the disk before it.
        complete_ = true;
        RemoveLeftovers();
        return true;
    }
    if (!Connect(load && existed)) return false;
    std::string error;
    const Fault fault = CheckTable(error);
    if (fault == Fault::Damaged) return Recover(error, load);
    if (fault == Fault::Io && load && existed) return ReadFailed(error);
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
    if (!load) return true;
    const bool read = ReadAll();
    if (complete_ && db_ && path_ != ":memory:") RemoveLeftovers();
    return read;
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
    if (fault == Fault::Io) return ReadFailed(error);
    Log::Error("prefs: reading " + path_ + " stopped after " + std::to_string(rows) +
               " rows: " + error +
               (fault == Fault::Damaged ? std::string()
                                        : "; the records not read keep their stored values and "
                                          "are not written in this session"));
    if (fault == Fault::Damaged) return Recover(error, true);
    return true;
}

bool PrefStore::ReadFailed(const std::string& error) {
    Close();
    // Rows read before the error are dropped too: on a failing disk even a write of a
    // record that was read may cost the others.
    values_.clear();
    readKeys_.clear();
    dirty_.clear();
    deleted_.clear();
    complete_ = false;
    Log::Error("prefs: cannot read " + path_ + ": " + error + " (a read error that lasted " +
               std::to_string(store_files::kReadAttempts) +
               " tries); the game runs on its defaults and writes nothing in this session");
    return false;
}

// A recovery replaces the damaged file P without an instant at which a kill could cost a
// row that P still gives. In order:
//  1. Salvage: read every row P still gives, opened read-only and immutable, so neither P
//     nor its journal is changed. A read error stops the recovery here.
//  2. Build the new store under a temporary name (P.recovering) with those rows and what
//     memory holds, in one transaction, and close it. Leftovers of an interrupted recovery
//     are removed first: they were never the store.
//  3. Keep P as P.damaged-<UTC>: a hard link (or a copy made under a temporary name and
//     renamed when complete); a link at P is copied as a link. Only what holds no rows (a
//     folder in P's place) is moved, and from here P is missing.
//  4. Move P's journals beside the kept copy, so that none is played back into the store.
//  5. Rename the new store over P: one step, after which P is the complete new store.
// Up to step 5 P is the damaged file as it was (or was nothing that held rows), so a kill
// at any point makes the next start find the same damage and recover again from the same
// file; at worst a second kept copy is made. The salvage ignores journals, so step 4 cut
// short changes nothing it reads.
bool PrefStore::Recover(const std::string& reason, bool load) {
    Close();
    store_files::Recovering recovering;
    Salvaged salvaged = Salvage(path_);
    if (!salvaged.readError.empty()) {
        if (load) return ReadFailed(salvaged.readError);
        Report(SQLITE_IOERR, path_ + " cannot be used (" + reason +
                                 ") and cannot be read to mend it: " + salvaged.readError +
                                 "; the changes are kept and tried again at the next save");
        return false;
    }
    const std::size_t kept = salvaged.values.size();
    std::map<std::string, std::string> rows;
    if (load) {
        values_ = std::move(salvaged.values);
        readKeys_ = std::move(salvaged.refused);
        for (const auto& [key, value] : values_)
            readKeys_.insert(key);
        complete_ = true;
        rows = values_;
    } else {
        // Rows never read in this session go to the new file as they were.
        for (auto& [key, value] : salvaged.values)
            if (!Known(key)) rows[key] = std::move(value);
        for (const auto& [key, value] : values_)
            if (Known(key)) rows[key] = value;
    }
    std::string aside, error;
    if (!Replace(rows, aside, error)) {
        Report(SQLITE_CANTOPEN, path_ + " cannot be used (" + reason +
                                    ") and cannot be replaced: " + error +
                                    "; the records are kept and tried again at the next save");
        // The next flush writes them, and so recovers again.
        for (const auto& [key, value] : values_)
            if (Known(key)) dirty_.insert(key);
        return false;
    }
    dirty_.clear();
    deleted_.clear();
    Log::Error("prefs: " + path_ + " could not be used (" + reason + "); moved it to " + aside +
               " and kept the " + std::to_string(kept) + " records that could still be read");
    if (!Connect(false)) return false;
    if (CheckTable(error) != Fault::None) {
        Report(SQLITE_CANTOPEN, "cannot use the new " + path_ + ": " + error);
        Close();
        return false;
    }
    return true;
}

std::string PrefStore::RemoveLeftovers() {
    for (const char* name :
         {".recovering", ".recovering-journal", ".recovering-wal", ".recovering-shm", ".copying"}) {
        std::error_code ec;
        fs::remove(path_ + name, ec);
        if (ec) return "cannot remove " + path_ + name + ": " + ec.message();
    }
    return "";
}

bool PrefStore::Replace(const std::map<std::string, std::string>& rows, std::string& aside,
                        std::string& error) {
    const std::string fresh = path_ + ".recovering";
    const std::string copy = path_ + ".copying";
    std::error_code ec;
    auto fail = [&](const std::string& what) {
        if (error.empty()) error = what;
        RemoveLeftovers();
        return false;
    };
    // 2.
    if (std::string why = RemoveLeftovers(); !why.empty()) return fail(why);
    if (!WriteStoreFile(fresh, rows, error)) return fail(error);
    // 3.
    aside = FreeName(path_ + ".damaged-" + UtcStamp());
    store_files::Step();
    const fs::file_type type = fs::symlink_status(path_, ec).type();
    if (type == fs::file_type::regular) {
        if ((store_files::KeepsCopies() || ::link(path_.c_str(), aside.c_str()) != 0) &&
            !CopyFile(path_, aside, copy, error))
            return fail(error);
    } else if (type == fs::file_type::symlink) {
        const fs::path target = fs::read_symlink(path_, ec);
        if (!ec) fs::create_symlink(target, aside, ec);
        if (ec) return fail("cannot keep the link " + path_ + ": " + ec.message());
    } else if (type != fs::file_type::not_found) {
        fs::rename(path_, aside, ec);
        if (ec) return fail("cannot move " + path_ + " aside: " + ec.message());
    }
    // 4.
    for (const char* suffix : kJournalSuffixes) {
        if (fs::symlink_status(path_ + suffix, ec).type() == fs::file_type::not_found) continue;
        store_files::Step();
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) return fail("cannot move " + path_ + suffix + " aside: " + ec.message());
    }
    // 5.
    store_files::Step();
    fs::rename(fresh, path_, ec);
    if (ec) return fail("cannot rename " + fresh + ": " + ec.message());
    store_files::Step();
    SyncFolder(path_);
    return true;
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
        return Fault::None;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    const Fault fault = Classify(rc);
    if (fault != Fault::Damaged)
        Report(rc, "cannot save to " + path_ + " (" + step + "): " + error +
                       "; the changes are kept and tried again at the next save");
    // A file opened on a read-only disk stays read-only: the next flush connects anew.
    if (fault == Fault::Other || fault == Fault::Io) Close();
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
    // The same value again changes nothing: a save that repeats what is stored writes (and
    // syncs) nothing.
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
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

void PrefStore::HoldFlushes(bool hold) {
    held_ = hold;
    if (hold || !flushAsked_) return;
    flushAsked_ = false;
    Flush();
}

bool PrefStore::Flush() {
    if (held_) {
        flushAsked_ = true;
        return true;
    }
    // A key whose stored value was never read is not written over it.
    std::erase_if(dirty_, [this](const std::string& key) { return !Known(key); });
    std::erase_if(deleted_, [this](const std::string& key) { return !Known(key); });
    if (dirty_.empty() && deleted_.empty()) return true;
    if (!Open(false)) return false;
    if (dirty_.empty() && deleted_.empty()) return true;  // a recovery on the way wrote them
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
