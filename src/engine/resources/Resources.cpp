/*
 * Finds sprites, clips and fonts under one asset folder and keeps what it has found for the life
 * of the store. The first request for a folder builds a table by name; later ones return the same
 * table, so files added afterwards are not seen. The store owns the assets and hands out plain
 * pointers to them. The pack index is loaded in the constructor, before any sprite is asked for,
 * since Sprites uses it for sizes and for where pixels lie. Fonts need SDL_ttf running, which the
 * constructor starts and the destructor stops.
 */
#include "engine/resources/Resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/PackIndex.h"

namespace engine {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
extern "C" int fennick_asset_ready(const char* path);  // the page's, web/library.js

bool AssetReady(const std::string& path) {
    return fennick_asset_ready(path.c_str()) != 0;
}
#else
bool AssetReady(const std::string&) {
    return true;
}
#endif

// Faces may not be closed once SDL_ttf has shut down, hence the early return. They are closed
// here, before the member bytes_ is freed, because they read from that memory.
Font::~Font() {
    if (!TTF_WasInit()) return;
    for (auto& [key, face] : faces_)
        if (face) TTF_CloseFont(face);
}

TTF_Font* Font::At(int pixelSize, bool bold) {
    // Sizes outside the range share the face at its end: 600 and 512 both use the 512 key.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    // The file is read at the first request for a face. A failed read is remembered, so the disk
    // is not tried again for every size.
    if (!bytes_ && !readFailed_) {
        bytes_ = {SDL_LoadFile(path_.c_str(), &size_), SDL_free};
        readFailed_ = !bytes_;
    }
    SDL_RWops* in = bytes_ ? SDL_RWFromConstMem(bytes_.get(), static_cast<int>(size_)) : nullptr;
    // The 1 makes SDL_ttf close the stream itself, even when opening fails. The bytes under it are
    // not freed by that and serve the next size.
    TTF_Font* f = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
    if (!f)
        Log::Error("font " + path_ + ": " + TTF_GetError());
    else if (bold)
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // A null is stored too, so a size that fails is logged once and not on every draw.
    faces_[key] = f;
    return f;
}

// The height is set before the early return, so empty text still takes up a line; the width stays
// 0 when measuring fails.
void Font::Measure(const std::string& text, int size, bool bold, int& w, int& h) {
    w = 0;
    h = LineHeight(size, bold);
    TTF_Font* f = At(size, bold);
    if (!f || text.empty()) return;
    int tw = 0, th = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &tw, &th) == 0) w = tw;
}

int Font::LineHeight(int size, bool bold) {
    TTF_Font* f = At(size, bold);
    // Without a face the asked size stands in for the height, so a layout still gets a usable
    // number.
    return f ? TTF_FontHeight(f) : size;
}

ResourceStore::ResourceStore(std::string assetsDir)
    : assetsDir_(std::move(assetsDir)), packed_(std::make_unique<PackIndex>()) {
    if (!assetsDir_.empty()) packed_->Load((fs::path(assetsDir_) / PackIndex::kFolder).string());
    if (TTF_Init() == 0)
        ttf_ = true;
    else
        Log::Error(std::string("TTF_Init: ") + TTF_GetError());
}

ResourceStore::~ResourceStore() {
    // The members would be destroyed only after this body, when TTF_Quit has already run, so the
    // fonts are closed here first.
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

// Either the packed index or the Textures folder is enough. The error code keeps a missing path
// from throwing.
bool ResourceStore::AssetsPresent() const {
    std::error_code ec;
    const fs::path dir = assetsDir_;
    return !assetsDir_.empty() &&
           (fs::is_regular_file(dir / PackIndex::kFolder / PackIndex::kFile, ec) ||
            fs::is_directory(dir / "Textures", ec));
}

bool ResourceStore::ReadPngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    // The 24 bytes are the signature (8), the first chunk's length (4) and type (4), then width
    // and height (4 each). A shorter file fails the read.
    unsigned char hdr[24];
    if (!in.read(reinterpret_cast<char*>(hdr), sizeof hdr)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, hdr) ||
        std::string(reinterpret_cast<char*>(hdr + 12), 4) != "IHDR")
        return false;
    auto be32 = [&](int off) {
        // The highest byte comes first: 0, 0, 1, 0 gives 256.
        return (hdr[off] << 24) | (hdr[off + 1] << 16) | (hdr[off + 2] << 8) | hdr[off + 3];
    };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0;
}

namespace {
// Does not go into subfolders. A missing folder gives an empty list, and an error part way ends
// the walk with what was found so far.
std::vector<fs::path> SortedFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

const std::map<std::string, const SpriteAsset*>& ResourceStore::Sprites(const std::string& folder) {
    auto it = spriteFolders_.find(folder);
    if (it != spriteFolders_.end()) return it->second;
    // The slot is made before it is filled, so an empty or missing folder is remembered as well.
    // References to it stay valid, as map nodes do not move.
    auto& table = spriteFolders_[folder];
    // The index knows a folder by its last part alone: "Textures/MenuScreen" is looked up as
    // "MenuScreen".
    const std::string dir = fs::path(folder).filename().string();
    if (packed_->Lists(dir)) {
        // The index knows every sprite of the folder and its size: nothing is opened.
        const std::string prefix = dir + "/";
        for (auto e = packed_->entries().lower_bound(prefix);
             e != packed_->entries().end() && e->first.rfind(prefix, 0) == 0; ++e) {
            auto s = std::make_unique<SpriteAsset>();
            s->name = e->first.substr(prefix.size());
            s->path = (fs::path(assetsDir_) / folder / (s->name + ".png")).string();
            s->pixelWidth = e->second.width;
            s->pixelHeight = e->second.height;
            s->width = s->pixelWidth / 2.f;
            s->height = s->pixelHeight / 2.f;
            // Must come after the pixel size is set, because Apply compares the packed box with
            // it.
            packed_->Apply(e->first, *s);
            table[s->name] = s.get();
            // Moving the owner into the vector leaves the asset where it is, so the pointer just
            // put in the table holds.
            sprites_.push_back(std::move(s));
        }
        return table;
    }
    for (const auto& p : SortedFiles(fs::path(assetsDir_) / folder)) {
        if (p.extension() != ".png") continue;
        auto s = std::make_unique<SpriteAsset>();
        s->name = p.stem().string();
        s->path = p.string();
        if (!ReadPngSize(s->path, s->pixelWidth, s->pixelHeight)) {
            Log::Error("sprite " + s->path + " is not a readable PNG");
            continue;
        }
        s->width = s->pixelWidth / 2.f;
        s->height = s->pixelHeight / 2.f;
        packed_->Apply(fs::path(folder).filename().string() + "/" + s->name, *s);
        table[s->name] = s.get();
        sprites_.push_back(std::move(s));
    }
    return table;
}

// When a folder has both "hit.ogg" and "hit.wav", the sorted order puts the .wav last and its
// entry replaces the other in the table.
const std::map<std::string, const AudioClip*>& ResourceStore::Clips(const std::string& folder) {
    auto it = clipFolders_.find(folder);
    if (it != clipFolders_.end()) return it->second;
    auto& table = clipFolders_[folder];
    for (const auto& p : SortedFiles(fs::path(assetsDir_) / folder)) {
        if (p.extension() != ".ogg" && p.extension() != ".wav") continue;
        auto c = std::make_unique<AudioClip>();
        c->name = p.stem().string();
        c->path = p.string();
        table[c->name] = c.get();
        clips_.push_back(std::move(c));
    }
    return table;
}

Font* ResourceStore::LoadFont(const std::string& relativePath) {
    auto it = fonts_.find(relativePath);
    if (it != fonts_.end()) return it->second.get();
    const fs::path p = fs::path(assetsDir_) / relativePath;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) {
        Log::Error("font " + p.string() + " is missing");
        // The null is kept, so a missing font is looked for and logged only once.
        fonts_[relativePath] = nullptr;
        return nullptr;
    }
    auto& slot = fonts_[relativePath];
    // This opens nothing yet; the file is read when a face is first asked for.
    slot = std::make_unique<Font>(p.string());
    return slot.get();
}

// A second template under the same name replaces the first.
void ResourceStore::RegisterTemplate(const std::string& name, Factory factory) {
    templates_[name] = std::move(factory);
}

GameObject* ResourceStore::Instantiate(const std::string& name, GameObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("no template named " + name);
        return nullptr;
    }
    return it->second(parent);
}

}  // namespace engine
