#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

enum class Taken { Yes, Elsewhere, No };

// flock on `fd` (closed unless taken); `why` when it could not be tried.
Taken Lock(int& fd, std::string& why) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Taken::Yes;
    const int e = errno;
    ::close(fd);
    fd = -1;
    if (e == EWOULDBLOCK) return Taken::Elsewhere;
    why = std::strerror(e);
    return Taken::No;
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::string& dir, std::string& note) {
    Release();
    note.clear();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    std::string folderWhy;
    Taken folder = Taken::No;
    folderFd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        folderWhy = std::strerror(errno);
    else
        folder = Lock(folderFd_, folderWhy);
    if (folder == Taken::Elsewhere) return Result::HeldElsewhere;

    // No link is followed and nothing is created through one; a file this user may not
    // write is locked through a read-only descriptor. O_NONBLOCK: a pipe at the path must
    // not hang the start.
    const std::string path = dir + "/" + kFileName;
    std::string fileWhy;
    Taken file = Taken::No;
    fileFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fileFd_ < 0 && errno != ELOOP)
        fileFd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fileFd_ < 0) {
        fileWhy = errno == ELOOP ? "it is a link" : std::strerror(errno);
    } else if (::fstat(fileFd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        fileWhy = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file";
        ::close(fileFd_);
        fileFd_ = -1;
    } else {
        file = Lock(fileFd_, fileWhy);
    }
    if (file == Taken::Elsewhere) {
        Release();
        return Result::HeldElsewhere;
    }
    if (folder == Taken::Yes || file == Taken::Yes) {
        if (file != Taken::Yes)
            note = "the lock file " + path + " cannot be used (" + fileWhy +
                   "); the data folder itself is locked";
        return Result::Held;
    }
    note = "cannot lock the data folder " + dir + " (" + folderWhy + ") nor its lock file " + path +
           " (" + fileWhy + ")";
    Release();
    return Result::Unavailable;
}

void DataFolderLock::Release() {
    if (folderFd_ >= 0) ::close(folderFd_);
    if (fileFd_ >= 0) ::close(fileFd_);
    folderFd_ = fileFd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

}  // namespace engine
