#pragma once
// One running copy per data folder: the copy that holds the folder's lock is the only one
// that reads and writes its records. The kernel releases it however the process ends, a
// crash or a kill included.
//
// The lock is flock on the data folder itself, which nothing placed inside the folder can
// spoil, and on the lock file fennick-solitaire.lock as well, which is what earlier builds
// lock. A lock file that cannot be used (a folder, a link, a file that cannot be opened) is
// never followed or replaced; the folder's lock still guards. This class is the only
// platform-specific part of the guard: a build without flock supplies its own Acquire.
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class Result { Held, HeldElsewhere, Unavailable };

    // Takes the lock of `dir`, creating the folder (and the lock file) when missing.
    // Held with a non-empty `note` when the lock file could not be used; Unavailable when
    // nothing could be locked, and `note` says why: the caller must not run then.
    Result Acquire(const std::string& dir, std::string& note);
    ~DataFolderLock();
    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "fennick-solitaire.lock";

  private:
    void Release();

    int folderFd_ = -1;
    int fileFd_ = -1;
};

}  // namespace engine
