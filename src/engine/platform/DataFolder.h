#pragma once
// Where a desktop keeps a user's data: $XDG_DATA_HOME/ORG/APP, else $HOME/.local/share/ORG/APP
// (the folder SDL names). A variable that is empty counts as unset, and so does an
// XDG_DATA_HOME that is not an absolute path, so an empty HOME never puts the records
// under /.local.
#include <string>

namespace engine {

// Empty when neither variable gives a folder.
std::string UserDataFolder(const char* xdgDataHome, const char* home, const std::string& org,
                           const std::string& app);

}  // namespace engine
