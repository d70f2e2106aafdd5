#pragma once
// One-time import of the statistics and sound settings that the previous version of the
// app kept in its own "UserDefault" file beside the persistent-data folder.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class OldDataConfig {
  public:
    // Runs once per installation: imports every matching file, then saves all records,
    // through `dataSave` when given (the root's save) or else by itself, so that the
    // done-flag is stored even when nothing was found.
    static void RetrieveDataFromOldVersion(const std::function<void()>& dataSave = {});

    // The text between <name> and </name> on one line, first occurrence; nullopt if none.
    static std::optional<std::string> ElementValue(std::string_view text, std::string_view name);
    // The folder searched: the persistent-data path without its last 6 characters; "" when
    // that path is too short.
    static std::string DataDirectory();
};
