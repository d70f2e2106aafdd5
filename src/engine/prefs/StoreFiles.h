#pragma once
// The file layer under the preference store: the platform's own SQLite VFS with reads that
// are tried again. A read that fails (a flaky card, a network home folder) is repeated a few
// times with short waits before the error reaches the store, and one that keeps failing
// reaches it as a read error: SQLite itself reports an EIO as "database disk image is
// malformed", which the store must not take for damage.
//
// Also the hooks the tests use: kill points inside a recovery, and reads made to fail.
#include <functional>
#include <string>

namespace engine::store_files {

inline constexpr int kReadAttempts = 5;

// The name of the VFS to open every store connection with (registered at the first call).
const char* VfsName();

// A kill point. While a Recovering scope is open, the recovery calls Step() before each
// change it makes to the folder, and the file layer before each file it creates or deletes
// and each write, truncation and sync. With FENNICK_TEST_KILL_IN_RECOVERY=K in the
// environment, or after KillAtStep(K), the process SIGKILLs itself at the Kth, as a power
// cut or a killed app would stop it there.
void Step();
void KillAtStep(int k);  // 0: never
class Recovering {
  public:
    Recovering();
    ~Recovering();
    Recovering(const Recovering&) = delete;
    Recovering& operator=(const Recovering&) = delete;
};

// Tests: every read of `path` at `offset` for which `fails` is true fails as an EIO from
// the disk would (each attempt is asked anew). Null: no faults.
using ReadFault = std::function<bool(const std::string& path, long long offset)>;
void SetReadFault(ReadFault fails);

// Tests: a recovery keeps the damaged file as a copy, as on a file system without hard
// links.
void KeepCopies(bool on);
bool KeepsCopies();

}  // namespace engine::store_files
