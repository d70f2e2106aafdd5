#pragma once
// One running copy per data folder: the copy that holds the folder's lock file (flock) is
// the only one that reads and writes its records. The kernel releases the lock however
// the process ends, a crash or a kill included.
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class Result { Held, HeldElsewhere, Unavailable };

    // Takes the lock of `dir` (creating the folder and the lock file when missing).
    // Unavailable when the lock file cannot be made (a read-only folder); `error` says why.
    Result Acquire(const std::string& dir, std::string& error);
    ~DataFolderLock();
    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "fennick-solitaire.lock";

  private:
    int fd_ = -1;
};

}  // namespace engine
