// Where the binary finds its assets: an installed tree beside the binary, the source tree
// of a build, or the folder the player names.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AssetLookup.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;

namespace {
// A throwaway folder with an installed tree, a source tree and a player's folder, each holding an
// empty Textures. Members are initialised in declaration order, so root must stay first and prefix
// must come before exe and installed. The binary itself is not created, just its folder.
struct Trees {
    fs::path root = MakeTempDir("fennick-lookup");
    fs::path prefix = root / "usr";
    fs::path exe = prefix / "bin" / "fennick-solitaire";
    fs::path installed = prefix / "share" / "fennick-solitaire";
    fs::path source = root / "src" / "assets";
    fs::path own = root / "mine";
    Trees() {
        fs::create_directories(exe.parent_path());
        for (const auto& d : {installed, source, own})
            fs::create_directories(d / "Textures");
    }
    ~Trees() { fs::remove_all(root); }
};

// Runs both steps of the lookup, candidates and then choice. A null env means the variable is
// unset; tried receives the places looked at when the caller wants them.
std::string Find(const std::string& option, const char* env, const Trees& t,
                 std::vector<std::string>* tried = nullptr) {
    std::vector<std::string> scratch;
    return FindAssets(AssetCandidates(option, env, t.exe, t.source), tried ? *tried : scratch);
}
}  // namespace

TEST(AssetLookup, InstalledTreeFirstThenTheSourceTreeAndANamedFolderAlwaysWins) {
    Trees t;
    EXPECT_EQ(Find("", nullptr, t), t.installed.lexically_normal().string());
    EXPECT_EQ(Find(t.own.string(), nullptr, t), t.own.string());
    EXPECT_EQ(Find("", t.own.c_str(), t), t.own.string()) << "FENNICK_ASSETS";
    EXPECT_EQ(Find("", "", t), t.installed.lexically_normal().string()) << "an empty variable";

    fs::remove_all(t.installed);
    EXPECT_EQ(Find("", nullptr, t), t.source.string()) << "run from the build tree";
}

TEST(AssetLookup, ANamedFolderWithoutTexturesIsNotReplacedByAnother) {
    Trees t;
    std::vector<std::string> tried;
    // The installed and source trees both exist here, so an empty answer shows that a named folder
    // is the sole candidate.
    EXPECT_EQ(Find((t.root / "nothing").string(), nullptr, t, &tried), "");
    EXPECT_EQ(tried, std::vector<std::string>{(t.root / "nothing").string()});

    fs::remove_all(t.installed);
    fs::remove_all(t.source);
    // Cleared so that the count below covers the second lookup alone.
    tried.clear();
    EXPECT_EQ(Find("", nullptr, t, &tried), "");
    EXPECT_EQ(tried.size(), 2u) << "both places are named in the error";
}
