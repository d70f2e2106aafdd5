/*
 * Puts a layer over the platform's SQLite VFS that repeats failed reads and can kill the process
 * at a chosen point of a recovery. VfsName registers the layer; Open then pairs each file SQLite
 * opens with the platform's own, and the file methods pass their calls on to that one. Calls that
 * can change the disk go through Step first, which counts them only while a Recovering object
 * lives. The kill setting, the count and the read fault are shared by the whole process.
 */
#include "engine/prefs/StoreFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace engine::store_files {

namespace {

sqlite3_vfs* platform = nullptr;
int recovering = 0;
int killAt = -1;  // -1: the environment not read yet
int steps = 0;
bool copies = false;

ReadFault& Fault() {
    static ReadFault fault;
    return fault;
}

// The platform's file follows this header in the memory SQLite allocates for it.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and the methods here cast
    // it back to File.
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // valid until the file is closed; null for a temporary file
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Frees nothing, since SQLite owns the memory holding both files.
int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}

int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    const File* file = reinterpret_cast<File*>(f);
    for (int attempt = 1;; ++attempt) {
        // Looked up again on each attempt, so a fault that stops failing lets a later attempt
        // succeed.
        const ReadFault& fault = Fault();
        // What the platform's VFS answers to an EIO.
        const int rc = fault && file->name && fault(file->name, offset)
                           ? SQLITE_IOERR_CORRUPTFS
                           : file->real->pMethods->xRead(file->real, buf, amount, offset);
        // A short read is the end of the file, which the pager fills with zeros.
        if ((rc & 0xff) != SQLITE_IOERR || rc == SQLITE_IOERR_SHORT_READ) return rc;
        // One code for whatever the platform reported. SQLite turns SQLITE_IOERR_CORRUPTFS into
        // SQLITE_CORRUPT while running a statement, which would make a failing disk look like a
        // damaged file.
        if (attempt == kReadAttempts) return SQLITE_IOERR_READ;
        // The pause doubles: 10 ms after the first failure, 20 after the second, 40 after the
        // third. The calling thread sleeps through it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 << (attempt - 1)));
    }
}

int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    Step();
    return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Step();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}

int Sync(sqlite3_file* f, int flags) {
    Step();
    return Real(f)->pMethods->xSync(Real(f), flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Pages taken through a memory map bypass Read, so they get neither its repeats nor the test
// fault.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// One table per version the platform's files may have: a method is only called when the
// version says it exists.
const sqlite3_io_methods kMethods[3] = {
    {1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
     SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr},
    {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch},
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
    // Cleared first so that the test after xOpen sees only what the platform set.
    file->real->pMethods = nullptr;
    // Counts even when the file already exists, because the flag only allows creation.
    if (flags & SQLITE_OPEN_CREATE) Step();
    const int rc = platform->xOpen(platform, name, file->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    f->pMethods = file->real->pMethods
                      ? &kMethods[std::clamp(file->real->pMethods->iVersion, 1, 3) - 1]
                      : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Step();
    return platform->xDelete(platform, name, syncDir);
}

}  // namespace

const char* VfsName() {
    static sqlite3_vfs vfs = [] {
        platform = sqlite3_vfs_find(nullptr);
        // The copy keeps the platform's pAppData and every method not replaced below, so those
        // calls go straight to the platform.
        sqlite3_vfs v = *platform;
        v.zName = "fennick-store";
        // SQLite allocates this much per file: room for File and, right behind it, the platform's
        // own.
        v.szOsFile = static_cast<int>(sizeof(File)) + platform->szOsFile;
        v.pNext = nullptr;
        v.xOpen = Open;
        v.xDelete = Delete;
        return v;
    }();
    // The 0 keeps the platform's VFS the default, so only connections that ask for this name use
    // the layer.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? vfs.zName : nullptr;
}

void Step() {
    if (!recovering) return;
    if (killAt < 0) {
        const char* k = std::getenv("FENNICK_TEST_KILL_IN_RECOVERY");
        killAt = k ? std::max(0, std::atoi(k)) : 0;
    }
    // Raised before the caller's operation: with killAt 3, two steps are carried out and the third
    // never starts. The count runs on from one recovery to the next until KillAtStep resets it.
    if (killAt > 0 && ++steps == killAt) std::raise(SIGKILL);
}

void KillAtStep(int k) {
    // Zero or less turns the kill off, and the environment is then no longer consulted.
    killAt = std::max(0, k);
    steps = 0;
}

Recovering::Recovering() {
    // A count rather than a flag, so nested objects keep the steps counted until the last one is
    // gone.
    ++recovering;
}

Recovering::~Recovering() {
    --recovering;
}

void KeepCopies(bool on) {
    copies = on;
}

bool KeepsCopies() {
    return copies;
}

void SetReadFault(ReadFault fails) {
    // An empty function brings back real reads, also for files already open.
    Fault() = std::move(fails);
}

}  // namespace engine::store_files
