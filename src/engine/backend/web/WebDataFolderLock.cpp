// The data folder's lock in a browser page. The page's file system has no flock and is the
// page's alone; what two tabs share is the browser's IndexedDB, and the page guards that
// itself: it starts the game only while it holds the records' Web Lock (or, where Web Locks
// are missing, when no other tab answers on a BroadcastChannel), and otherwise says why it
// does not start (web/page/fennick.js). Here the folder only has to exist.
#include <filesystem>
#include <system_error>

#include "engine/platform/DataFolderLock.h"

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& dir, std::string& note) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        note = "cannot create " + dir + ": " + ec.message();
        return Result::Unavailable;
    }
    return Result::Held;
}

void DataFolderLock::Release() {
    folderFd_ = fileFd_ = -1;  // nothing is held open
}

DataFolderLock::~DataFolderLock() {
    Release();
}

}  // namespace engine
