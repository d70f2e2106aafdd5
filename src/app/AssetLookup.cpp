/*
 * Builds an ordered list of candidate folders and returns the first that looks like an assets
 * tree; OwnBinaryPath supplies the `exe` that AssetCandidates derives the installed folder from.
 */
#include "app/AssetLookup.h"

namespace fs = std::filesystem;

std::vector<fs::path> AssetCandidates(const std::string& assetsOption, const char* assetsEnv,
                                      const fs::path& exe, const fs::path& sourceAssets) {
    // An explicit folder is the sole candidate, so a mistyped one fails instead of quietly falling
    // back to another tree.
    if (!assetsOption.empty()) return {assetsOption};
    std::vector<fs::path> out;
    if (assetsEnv && *assetsEnv) out.emplace_back(assetsEnv);
    // For /usr/bin/game this is /usr/bin/../share/fennick-solitaire, which FindAssets returns
    // normalised as /usr/share/fennick-solitaire.
    out.push_back(exe.parent_path() / ".." / "share" / "fennick-solitaire");
    out.push_back(sourceAssets);
    return out;
}

std::string FindAssets(const std::vector<fs::path>& candidates, std::vector<std::string>& tried) {
    for (const auto& c : candidates) {
        std::error_code ec;
        tried.push_back(c.string());
        // An installed game has only the packed textures; the source tree has both.
        if (!c.empty() && (fs::is_regular_file(c / "Packed" / "index.txt", ec) ||
                           fs::is_directory(c / "Textures", ec)))
            return c.lexically_normal().string();
    }
    return {};
}

fs::path OwnBinaryPath(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0 ? argv0 : "", ec);
    return exe;
}
