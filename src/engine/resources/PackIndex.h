#pragma once
// The index of the packed textures (assets/Packed/index.txt, made by tools/pack_textures):
// every sprite the game has, with its size, so that nothing needs opening to learn it; where
// each is drawn from (a sheet shared with others, or one of its own, trimmed to its visible
// box); which pictures are cut into bands; and copies made ahead at the size a common screen
// draws them. One record a line, fields separated by tabs:
//   sheet   FILE WIDTH HEIGHT
//   sprite  Folder/name SHEETFILE X Y BOXX BOXY BOXW BOXH OPAQUE [W H]
//   picture Folder/name BOXX BOXY BOXW BOXH OPAQUE [W H]   (followed by its bands, top down)
//   tile    FILE Y HEIGHT ABOVE
//   scaled  Folder/name FILE W H [BAND]  (after its sprite: its box scaled to W x H; of a
//                                         picture in bands, that copy's band BAND)
// X, Y place the sprite's visible box (BOX*, in the sprite's own pixels) in the sheet; W H
// are the sprite's own size in pixels (twice its design size).
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

// What tools/pack_textures is told to pack (tools/packed_textures.txt).
struct PackConfig {
    struct Sheet {
        std::string name;
        int width = 0;
        std::vector<std::string> patterns;  // "Folder/name" or "Folder/prefix*"
    };
    std::vector<Sheet> sheets;
    std::vector<std::pair<std::string, int>> tiles;  // picture, rows a band
    struct Scaled {
        std::string sprite;
        int width = 0, height = 0;
    };
    std::vector<Scaled> scaled;  // copies of whole sprites made ahead at a size

    // False with "line N: ..." in `error` for a line that cannot be read.
    bool Read(const std::string& path, std::string& error);
    // The sprites a pattern names under `texturesDir`, sorted.
    static std::vector<std::string> Expand(const std::string& texturesDir,
                                           const std::string& pattern);
};

class PackIndex {
  public:
    static constexpr const char* kFolder = "Packed";
    static constexpr const char* kFile = "index.txt";
    // Clear pixels round every sprite of a sheet, so filtering never reads a neighbour.
    static constexpr int kBorder = 2;

    struct Entry {
        const TextureSheet* sheet = nullptr;  // null: a picture in bands
        int sheetX = 0, sheetY = 0;
        int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
        bool opaque = false;
        std::vector<SpriteTile> tiles;  // paths made whole
        int width = 0, height = 0;      // the sprite's own size; 0 when not given
        std::vector<SpriteCopy> scaled;
    };

    // Reads `folder`/index.txt; no index packs nothing. A line that cannot be read is
    // logged and skipped, with the sprite it names left to its own file.
    void Load(const std::string& folder);
    // "Folder/name"; null when the sprite is not packed.
    const Entry* Find(const std::string& sprite) const;
    // Points `sprite` at its packed pixels when the index has it and agrees with its size.
    void Apply(const std::string& folderName, SpriteAsset& sprite) const;
    const std::map<std::string, Entry>& entries() const { return entries_; }
    // Whether the index lists the sprites of `folder` (its last part, "MenuScreen") with
    // their sizes, so that the folder need not be looked through.
    bool Lists(const std::string& folder) const;

  private:
    std::map<std::string, std::unique_ptr<TextureSheet>> sheets_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
