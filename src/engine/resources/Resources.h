#pragma once
// Resource folders: sprites by folder and file stem, clips, the TrueType font, and object
// templates registered in code. Art is drawn at twice its design size: a sprite's design
// size is its pixel size divided by two.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GameObject;
class PackIndex;

// Several sprites' pixels packed into one image, so that they draw from one texture.
struct TextureSheet {
    std::string path;
    int width = 0, height = 0;
};

// A band of rows of a tall picture, kept in a file of its own so that only the bands in
// view need decoding. The file holds `above` rows more on top and one more below (where
// the picture has them), so that filtering across a band's edge reads true neighbours.
struct SpriteTile {
    std::string path;
    int y = 0, height = 0;  // the picture's rows this band stands for
    int above = 0;
};

// A sprite's visible box already scaled to a size a common screen draws it at.
struct SpriteCopy {
    std::string path;
    int width = 0, height = 0;
    int band = -1;  // for a picture in bands: which band (of kScaledBandRows rows) it is
};

struct SpriteAsset {
    std::string name;
    std::string path;
    int pixelWidth = 0, pixelHeight = 0;
    float width = 0, height = 0;  // design units
    // Where the pixels come from when not from `path`: the sprite's visible box placed at
    // (sheetX, sheetY) of a sheet, or bands of a tall picture, top to bottom.
    const TextureSheet* sheet = nullptr;
    int sheetX = 0, sheetY = 0;
    std::vector<SpriteTile> tiles;
    // Known from the pack index: the box of pixels with any opacity (w 0: none) and whether
    // every pixel is opaque.
    int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
    bool opaque = false;
    bool measured = false;  // the box and opaque are known
    std::vector<SpriteCopy> scaled;
};

// A TrueType face opened at the pixel sizes asked for (cached).
class Font {
  public:
    explicit Font(std::string path) : path_(std::move(path)) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    const std::string& path() const { return path_; }
    TTF_Font* At(int pixelSize, bool bold);
    // Size of one line of text at `size` pixels (0 x size for empty text).
    void Measure(const std::string& text, int size, bool bold, int& w, int& h);
    int LineHeight(int size, bool bold);

  private:
    std::string path_;
    std::map<std::pair<int, bool>, TTF_Font*> faces_;
    // The file, read once for every size (the faces read it from memory).
    std::unique_ptr<void, void (*)(void*)> bytes_{nullptr, nullptr};
    std::size_t size_ = 0;
    bool readFailed_ = false;
};

// Whether the asset file at `path` is whole and may be read. Always, except in the browser,
// where assets other than the few the game starts with are fetched in the background or,
// when the game wants one sooner, at once: until it has arrived its sprite is not drawn and
// its sound not played (nothing is cached as missing), and its arrival redraws the picture.
bool AssetReady(const std::string& path);

class ResourceStore {
  public:
    explicit ResourceStore(std::string assetsDir);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    const std::string& assetsDir() const { return assetsDir_; }
    bool AssetsPresent() const;

    // Every *.png directly under assetsDir/folder, by file stem. Loaded once per folder;
    // only names and sizes are read, and where the packed index has a sprite, where its
    // pixels are drawn from.
    const std::map<std::string, const SpriteAsset*>& Sprites(const std::string& folder);
    // Every .ogg/.wav under assetsDir/folder, by file stem.
    const std::map<std::string, const AudioClip*>& Clips(const std::string& folder);
    // A font file relative to assetsDir ("Fonts/Arial.ttf"); null when missing.
    Font* LoadFont(const std::string& relativePath);

    using Factory = std::function<GameObject*(GameObject* parent)>;
    void RegisterTemplate(const std::string& name, Factory factory);
    bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    // Builds a copy of the template under `parent`; null (and logged) when unknown.
    GameObject* Instantiate(const std::string& name, GameObject* parent);

    // Reads the width and height of a PNG from its header.
    static bool ReadPngSize(const std::string& path, int& w, int& h);

  private:
    std::string assetsDir_;
    std::unique_ptr<PackIndex> packed_;
    std::vector<std::unique_ptr<SpriteAsset>> sprites_;
    std::vector<std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::map<std::string, const SpriteAsset*>> spriteFolders_;
    std::map<std::string, std::map<std::string, const AudioClip*>> clipFolders_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    std::map<std::string, Factory> templates_;
    bool ttf_ = false;
};

}  // namespace engine
