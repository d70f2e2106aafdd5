/*
 * Builds a user's data folder path from the two environment values it is given, without touching
 * the disk.
 */
#include "engine/platform/DataFolder.h"

namespace engine {

std::string UserDataFolder(const char* xdgDataHome, const char* home, const std::string& org,
                           const std::string& app) {
    // An XDG value of "/" trims to nothing, which still gives the absolute "/org/app".
    auto trimmed = [](std::string dir) {
        while (!dir.empty() && dir.back() == '/')
            dir.pop_back();
        return dir;
    };
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/')
        base = trimmed(xdgDataHome);
    else if (home && home[0])
        base = trimmed(home) + "/.local/share";
    else
        return "";
    return base + "/" + org + "/" + app;
}

}  // namespace engine
