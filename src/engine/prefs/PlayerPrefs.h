#pragma once
// The preference store: string values by key. Set changes memory; Save (flush) writes
// every changed key to prefs.sqlite3 in one transaction, so a crash leaves either the old
// or the new values.
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

class PrefStore {
  public:
    // Opens (creating when missing) `path`. An unreadable database is logged and the
    // store starts empty; it is not overwritten until the next flush succeeds.
    explicit PrefStore(std::string path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Writes every changed key; false (and logged) when the database refused.
    bool Flush();
    const std::string& path() const { return path_; }

  private:
    bool Open();
    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;
    std::set<std::string> dirty_;
    std::set<std::string> deleted_;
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
