#pragma once
// The preference store: string values by key. Set changes memory; Save (flush) writes
// every changed key to prefs.sqlite3 in one transaction, so a crash leaves either the old
// or the new values.
//
// The store never writes what it could not read. When the rows cannot all be read at
// start (the file is locked by another program), the keys whose rows were not read are
// never written in this session, so the records they hold survive a run on defaults. A
// read error (the disk, not the file) is tried again a few times; one that lasts makes the
// session run on defaults and write nothing at all. A file that is damaged (not a
// database, a damaged page, a table of the wrong shape, a link or a folder in its place)
// is replaced by a new store with every row that can still be read, and kept as
// prefs.sqlite3.damaged-<UTC time>, never deleted; a kill at any moment of that leaves a
// folder from which the next start gets every one of those rows. A journal that is not a
// file is moved aside too. A flush that fails for want of room or rights keeps the file as
// it is and the changes in memory, and is tried again at the next flush.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

class PrefStore {
  public:
    // Stored values above this size are refused, on reading and on setting.
    static constexpr std::size_t kMaxValueBytes = 4u << 20;
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    // Opens (creating when missing) `path`, waiting up to `busyTimeoutMs` for a lock held
    // by another process. After one such wait, later ones are short, so a lock held for
    // long freezes the caller once per session.
    explicit PrefStore(std::string path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // A value above kMaxValueBytes is refused (logged); the key keeps its value.
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Writes every changed key that may be written; false (and logged) when the database
    // refused. Changes that could not be written are kept for the next flush.
    bool Flush();
    // While held, a flush only notes that it was asked for, and letting go writes it (as
    // does closing the store): a window's first frame does not wait for the disk, which a
    // flush syncs several times.
    void HoldFlushes(bool hold);
    // False for a key whose stored row could not be read at start: its value is unknown,
    // so the store never writes it in this session.
    bool Known(const std::string& key) const;
    const std::string& path() const { return path_; }

  private:
    enum class Fault { None, Busy, Damaged, Io, Other };

    // Connects and checks the table; with `load`, reads every row. Damage found on the way
    // replaces the file (Recover).
    bool Open(bool load);
    // With `load`, an open that fails for a read error ends as ReadFailed.
    bool Connect(bool load);
    // Moves aside a journal that is not a plain file; false when one cannot be moved.
    bool MendJournals();
    Fault CheckTable(std::string& error);
    bool ReadAll();
    // A read error that lasted at start: the session runs on defaults and writes nothing.
    bool ReadFailed(const std::string& error);
    // Replaces the damaged file by a new store holding its rows that can still be read and
    // what memory holds; `load` when the rows are being read at start.
    bool Recover(const std::string& reason, bool load);
    // The new store's steps of a recovery; `aside` receives the name the damaged file is
    // kept under.
    bool Replace(const std::map<std::string, std::string>& rows, std::string& aside,
                 std::string& error);
    // Removes the temporary files an interrupted recovery leaves; why not, when it cannot.
    std::string RemoveLeftovers();
    Fault WriteChanges(std::string& error);
    // The kind of a result code; a busy one also shortens later waits.
    Fault Classify(int rc);
    // Logs `text` the first time a result code fails in this session.
    void Report(int rc, const std::string& text);
    void Close();

    std::string path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;
    std::set<std::string> dirty_;
    std::set<std::string> deleted_;
    // Every row was read (or there was no file); otherwise only `readKeys_` are known.
    bool complete_ = false;
    std::set<std::string> readKeys_;
    std::set<int> reported_;  // result codes already logged this session
    bool held_ = false, flushAsked_ = false;
};

// Facade over the running engine's store.
class PlayerPrefs {
  public:
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static bool Save();
};

}  // namespace engine
