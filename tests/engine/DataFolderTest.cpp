// The data folder of a desktop user, and its one-copy lock against whatever stands at the
// lock file's path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;
using engine::DataFolderLock;

TEST(UserDataFolder, AnEmptyVariableIsNoFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An empty or relative first variable counts as unset and the home folder is used instead. A
    // slash at the end is not doubled, and "/" itself works as a base. With neither variable
    // usable the result is an empty string, which callers must take as "no folder".
    for (const Case& c : {
             Case{nullptr, "/home/ann", "/home/ann/.local/share/Org/App"},
             Case{"/data/ann", "/home/ann", "/data/ann/Org/App"},
             Case{"/data/ann/", nullptr, "/data/ann/Org/App"},
             Case{"", "/home/ann", "/home/ann/.local/share/Org/App"},
             Case{"relative", "/home/ann", "/home/ann/.local/share/Org/App"},
             Case{nullptr, "/home/ann/", "/home/ann/.local/share/Org/App"},
             Case{nullptr, "/", "/.local/share/Org/App"},
             Case{"/", nullptr, "/Org/App"},
             Case{nullptr, "", ""},
             Case{"", "", ""},
             Case{nullptr, nullptr, ""},
         }) {
        // Null is replaced in the message because streaming a null char pointer is undefined.
        EXPECT_EQ(engine::UserDataFolder(c.xdg, c.home, "Org", "App"), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

namespace {

// Runs as a user who is not root where the test is root, so file modes count.
struct NotRoot {
    // Remembered at construction so that the destructor switches back only if there was a switch.
    // On Linux setfsuid changes just the identity used for file access, so the process stays root
    // and can return to it.
    bool was = geteuid() == 0;
    NotRoot() {
        if (was) setfsuid(65534);
    }
    ~NotRoot() {
        if (was) setfsuid(0);
    }
    // A copy's destructor would restore root while the first object is still meant to be in force.
    NotRoot(const NotRoot&) = delete;
    NotRoot& operator=(const NotRoot&) = delete;
};

}  // namespace

// Each case puts something at the lock file's path, then lets two lock objects compete for the
// folder. The first must get the lock even where the file cannot be used, with a note saying so,
// and the second must be refused in either case.
TEST(DataFolderLock, WhateverStandsAtTheLockFilesPathTwoCopiesNeverRunOnOneFolder) {
    struct Case {
        const char* what;
        void (*make)(const std::string& dir, const std::string& lockFile);
        bool asUser;        // taken by a user who is not root
        bool fileIsLocked;  // else the lock file cannot be used, and a note says so
    };
    const Case cases[] = {
        {"nothing", [](const std::string&, const std::string&) {}, false, true},
        {"a folder",
         [](const std::string&, const std::string& f) { fs::create_directories(f + "/x"); }, false,
         false},
        {"a dangling link",
         [](const std::string& d, const std::string& f) {
             // Points beside the data folder, at "elsewhere-data" in the temporary folder above
             // it. Opening the link with creation would make that file, which is checked for at
             // the end.
             fs::create_symlink(d + "/../elsewhere-" + fs::path(d).filename().string(), f);
         },
         false, false},
        {"a link to a file",
         [](const std::string& d, const std::string& f) {
             std::ofstream(d + "/other");
             fs::create_symlink(d + "/other", f);
         },
         false, false},
        {"a pipe", [](const std::string&, const std::string& f) { mkfifo(f.c_str(), 0644); }, false,
         false},
        {"a file the user may only read",
         [](const std::string&, const std::string& f) {
             std::ofstream(f) << "";
             fs::permissions(
                 f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         true, true},
        {"a file the user may not even read",
         [](const std::string&, const std::string& f) {
             std::ofstream(f) << "";
             fs::permissions(f, fs::perms::none);
         },
         true, false},
        {"nothing, in a folder the user may not write",
         [](const std::string& d, const std::string&) {
             fs::permissions(d, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
             // Takes 0755 down to 0555. The owner's write bit has to go too, for when the test is
             // not run by root and its own user owns the folder.
             fs::permissions(d, fs::perms::owner_write, fs::perm_options::remove);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string top = MakeTempDir("fennick-lock");
        const std::string dir = top + "/data";
        fs::create_directories(dir);
        const std::string lockFile = dir + "/" + DataFolderLock::kFileName;
        c.make(dir, lockFile);
        // Taken without following links, so a link is recorded as a link and not as its target.
        const auto before = fs::symlink_status(lockFile).type();
        {
            // Declared before the locks, so it is destroyed after them: they are taken and
            // released as the same user, and root is back before the checks and the cleanup below.
            std::optional<NotRoot> user;
            if (c.asUser) user.emplace();
            std::string note;
            // Held by pointer so that it can be released while the second lock is still in scope.
            auto first = std::make_unique<DataFolderLock>();
            ASSERT_EQ(first->Acquire(dir, note), DataFolderLock::Result::Held) << note;
            EXPECT_EQ(note.empty(), c.fileIsLocked) << note;
            if (!c.fileIsLocked) {
                EXPECT_NE(note.find("the lock file " + lockFile + " cannot be used"),
                          std::string::npos)
                    << note;
            }
            // Two objects in one process stand in for two running copies, so a lock has to belong
            // to its object and not to the process.
            DataFolderLock second;
            EXPECT_EQ(second.Acquire(dir, note), DataFolderLock::Result::HeldElsewhere);
            first.reset();
            EXPECT_EQ(second.Acquire(dir, note), DataFolderLock::Result::Held)
                << "the lock goes with its holder";
        }
        // A regular file may appear only where nothing stood and the lock file could be used. In
        // the folder without write permission nothing stood either, and nothing may appear.
        const bool made = before == fs::file_type::not_found && c.fileIsLocked;
        EXPECT_EQ(fs::symlink_status(lockFile).type(), made ? fs::file_type::regular : before)
            << "what stood there is left as it was";
        EXPECT_FALSE(fs::exists(top + "/elsewhere-data")) << "nothing is made through a link";
        // Gives the write permission back, without which a user other than root could not delete
        // what is inside.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(top);
    }
}

TEST(DataFolderLock, AnOlderBuildHoldingOnlyTheLockFileKeepsANewOneOut) {
    const std::string dir = MakeTempDir("fennick-lock");
    const std::string lockFile = dir + "/" + DataFolderLock::kFileName;
    const int older = open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(older, 0);
    // Without LOCK_NB an unexpected holder would hang the test instead of failing it.
    ASSERT_EQ(flock(older, LOCK_EX | LOCK_NB), 0);
    std::string note;
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(dir, note), DataFolderLock::Result::HeldElsewhere);
    // Closing the only descriptor releases the flock, so the same lock object can succeed on a
    // second try.
    close(older);
    EXPECT_EQ(lock.Acquire(dir, note), DataFolderLock::Result::Held);
    fs::remove_all(dir);
}

TEST(DataFolderLock, AFolderThatCannotBeMadeIsNotRunUnguarded) {
    const std::string dir = MakeTempDir("fennick-lock");
    // A regular file stands where a parent folder would be needed, so the data folder cannot be
    // created. The result is Unavailable, kept apart from HeldElsewhere because no other copy is
    // involved.
    std::ofstream(dir + "/file") << "not a folder";
    std::string note;
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(dir + "/file/data", note), DataFolderLock::Result::Unavailable);
    EXPECT_NE(note.find("cannot lock the data folder " + dir + "/file/data"), std::string::npos)
        << note;
    fs::remove_all(dir);
}
