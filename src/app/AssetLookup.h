#pragma once
// Where the binary finds Packed/ (or Textures/), Sounds/ and Fonts/: the folder given on the
// command line (or in FENNICK_ASSETS), else the installed copy beside the binary
// (<prefix>/bin/../share/fennick-solitaire), else the source tree it was built from.
#include <filesystem>
#include <string>
#include <vector>

// The folders to try, in order. `exe` is the binary's own path.
std::vector<std::filesystem::path> AssetCandidates(const std::string& assetsOption,
                                                   const char* assetsEnv,
                                                   const std::filesystem::path& exe,
                                                   const std::filesystem::path& sourceAssets);
// The first candidate that holds a Textures folder, or "" with every candidate in `tried`.
std::string FindAssets(const std::vector<std::filesystem::path>& candidates,
                       std::vector<std::string>& tried);
// This process's binary, resolved through /proc when it can be (a symlink in PATH still
// finds the installed tree), else argv[0].
std::filesystem::path OwnBinaryPath(const char* argv0);
