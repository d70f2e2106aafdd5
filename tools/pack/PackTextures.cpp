// Makes what the game draws from, out of the PNGs under assets/Textures, into assets/Packed,
// as tools/packed_textures.txt says, with the index the registry reads:
//   fennick_pack_textures ASSETS_DIR CONFIG
// The listed sheets hold several sprites each; every other sprite gets a sheet of its own,
// trimmed to its visible box; tall pictures are cut into bands; and the listed sprites are
// also scaled ahead to the sizes a common screen draws them at. Everything is written as QOI,
// which decodes several times faster than PNG.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/Stretch.h"
#include "engine/resources/PackIndex.h"

namespace fs = std::filesystem;
using engine::VisibleBox;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface LoadRgba(const fs::path& path) {
    return Surface(engine::LoadRgba(path.string()));
}

Surface Blank(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

void CopyRect(const SDL_Surface* from, int fx, int fy, int w, int h, SDL_Surface* to, int tx,
              int ty) {
    for (int row = 0; row < h; ++row)
        std::copy_n(static_cast<const Uint8*>(from->pixels) + (fy + row) * from->pitch + fx * 4,
                    w * 4, static_cast<Uint8*>(to->pixels) + (ty + row) * to->pitch + tx * 4);
}

bool SaveQoi(const SDL_Surface* s, const fs::path& path) {
    fs::create_directories(path.parent_path());
    const bool ok = engine::SaveQoiFile(s, path.string());
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return ok;
}

// A copy of the first frames is stored as a BMP ready to draw (in the window's channel order):
// reading one is a copy, where decoding a QOI of 1280x720 takes several ms of the first frame.
bool SaveBmp(SDL_Surface* s, const fs::path& path) {
    fs::create_directories(path.parent_path());
    const bool ok = engine::SaveBmpFile(s, path.string());
    if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
    return ok;
}

constexpr int kBorder = engine::PackIndex::kBorder;
// The rows of a window's first size (1280x720).
constexpr int kFirstScreenRows = 720;

// Packs `sprites` into the sheet FILE (relative to the packed folder) `width` pixels wide, or
// as wide as its widest sprite when `width` is 0.
int PackSheet(const fs::path& textures, const fs::path& packed, const std::string& file, int width,
              const std::vector<std::string>& sprites, std::ostream& index) {
    struct Piece {
        std::string sprite;
        Surface pixels;
        VisibleBox box;
        int x = 0, y = 0;
    };
    std::vector<Piece> pieces;
    for (const std::string& sprite : sprites) {
        Surface s = LoadRgba(textures / (sprite + ".png"));
        if (!s) {
            std::fprintf(stderr, "cannot read %s.png: %s\n", sprite.c_str(), SDL_GetError());
            return 1;
        }
        const VisibleBox box = engine::FindVisibleBox(s.get(), 0, 0, s->w, s->h);
        pieces.push_back({sprite, std::move(s), box});
    }
    if (width == 0)
        for (const Piece& p : pieces)
            width = std::max(width, p.box.w + 2 * kBorder);
    // Shelves, tallest pieces first; names break ties so the sheet never depends on the
    // order of the folder listing.
    std::vector<Piece*> order;
    for (auto& p : pieces)
        order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) {
        if (a->box.h != b->box.h) return a->box.h > b->box.h;
        return a->sprite < b->sprite;
    });
    // Each piece has a ring of its own round it.
    int x = kBorder, y = kBorder, shelf = 0;
    for (Piece* p : order) {
        if (p->box.w + 2 * kBorder > width) {
            std::fprintf(stderr, "%s is wider than the sheet %s\n", p->sprite.c_str(),
                         file.c_str());
            return 1;
        }
        if (x + p->box.w + kBorder > width) {
            x = kBorder;
            y += shelf + 2 * kBorder;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += p->box.w + 2 * kBorder;
        shelf = std::max(shelf, p->box.h);
    }
    const int height = (y + shelf + kBorder + 3) / 4 * 4;
    Surface out = Blank(width, height);
    index << "sheet\t" << file << '\t' << width << '\t' << height << '\n';
    for (const Piece& p : pieces) {
        // The ring holds what a texture of the sprite alone would give when read past the
        // box: clear pixels, or its edge pixels repeated where the box meets the edge.
        const SDL_Surface* from = p.pixels.get();
        if (p.box.w > 0)
            for (int dy = -kBorder; dy < p.box.h + kBorder; ++dy)
                for (int dx = -kBorder; dx < p.box.w + kBorder; ++dx) {
                    const int sx = std::clamp(p.box.x + dx, 0, from->w - 1);
                    const int sy = std::clamp(p.box.y + dy, 0, from->h - 1);
                    std::copy_n(static_cast<const Uint8*>(from->pixels) + sy * from->pitch + sx * 4,
                                4,
                                static_cast<Uint8*>(out->pixels) + (p.y + dy) * out->pitch +
                                    (p.x + dx) * 4);
                }
        index << "sprite\t" << p.sprite << '\t' << file << '\t' << p.x << '\t' << p.y << '\t'
              << p.box.x << '\t' << p.box.y << '\t' << p.box.w << '\t' << p.box.h << '\t'
              << (p.box.opaque ? 1 : 0) << '\t' << from->w << '\t' << from->h << '\n';
    }
    return SaveQoi(out.get(), packed / file) ? 0 : 1;
}

int CutTiles(const fs::path& textures, const fs::path& packed, const std::string& sprite, int rows,
             std::ostream& index) {
    Surface s = LoadRgba(textures / (sprite + ".png"));
    if (!s) {
        std::fprintf(stderr, "cannot read %s.png: %s\n", sprite.c_str(), SDL_GetError());
        return 1;
    }
    const VisibleBox box = engine::FindVisibleBox(s.get(), 0, 0, s->w, s->h);
    index << "picture\t" << sprite << '\t' << box.x << '\t' << box.y << '\t' << box.w << '\t'
          << box.h << '\t' << (box.opaque ? 1 : 0) << '\t' << s->w << '\t' << s->h << '\n';
    const std::string stem = sprite.substr(sprite.find('/') + 1);
    int k = 0;
    for (int y = 0; y < s->h; y += rows, ++k) {
        const int h = std::min(rows, s->h - y);
        // One row of each neighbour band, for filtering across the seam.
        const int top = std::max(0, y - 1), bottom = std::min(s->h, y + h + 1);
        Surface band = Blank(s->w, bottom - top);
        CopyRect(s.get(), 0, top, s->w, bottom - top, band.get(), 0, 0);
        const std::string file = stem + "." + std::to_string(k) + ".qoi";
        if (!SaveQoi(band.get(), packed / file)) return 1;
        index << "tile\t" << file << '\t' << y << '\t' << h << '\t' << (y - top) << '\n';
    }
    std::printf("%s: %d bands of %d rows\n", sprite.c_str(), k, rows);
    return 0;
}

// The sprite's visible box scaled to w x h (the size of the copy the game draws at some
// screen), exactly as the software renderer scales it; a picture in bands is scaled band by
// band of the result, as the renderer keeps it.
int ScaleAhead(const fs::path& textures, const fs::path& packed, const std::string& sprite, int w,
               int h, bool inBands, std::ostream& index) {
    Surface s = LoadRgba(textures / (sprite + ".png"));
    if (!s) {
        std::fprintf(stderr, "cannot read %s.png: %s\n", sprite.c_str(), SDL_GetError());
        return 1;
    }
    const VisibleBox box = engine::FindVisibleBox(s.get(), 0, 0, s->w, s->h);
    if (box.w == 0) {
        std::fprintf(stderr, "%s shows nothing to scale\n", sprite.c_str());
        return 1;
    }
    const std::string stem = sprite + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (!inBands) {
        Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_Rect from{box.x, box.y, box.w, box.h};
        if (!out || SDL_SoftStretchLinear(s.get(), &from, out.get(), nullptr) != 0) {
            std::fprintf(stderr, "cannot scale %s to %dx%d\n", sprite.c_str(), w, h);
            return 1;
        }
        const std::string file = stem + ".bmp";
        if (!SaveBmp(out.get(), packed / file)) return 1;
        index << "scaled\t" << sprite << '\t' << file << '\t' << w << '\t' << h << '\n';
        return 0;
    }
    const SDL_Surface* pixels = s.get();
    auto row = [&](int y) {
        return static_cast<const std::uint8_t*>(pixels->pixels) + (box.y + y) * pixels->pitch +
               box.x * 4;
    };
    const int rows = engine::SdlRenderer::kScaledBandRows;
    for (int r0 = 0, k = 0; r0 < h; r0 += rows, ++k) {
        const int n = std::min(rows, h - r0);
        Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, n, 32, SDL_PIXELFORMAT_RGBA32));
        if (!out) return 1;
        engine::StretchLinearRows(row, box.w, box.h, static_cast<std::uint8_t*>(out->pixels),
                                  out->pitch, w, h, r0, n);
        // The bands a first screen shows are ready to draw too; the rest, seen only once
        // scrolled to, stay small.
        const bool firstScreen = r0 < kFirstScreenRows;
        const std::string file = stem + "." + std::to_string(k) + (firstScreen ? ".bmp" : ".qoi");
        if (!(firstScreen ? SaveBmp(out.get(), packed / file) : SaveQoi(out.get(), packed / file)))
            return 1;
        index << "scaled\t" << sprite << '\t' << file << '\t' << w << '\t' << h << '\t' << k
              << '\n';
    }
    return 0;
}

// Every sprite under `textures`, "Folder/name", sorted.
std::vector<std::string> AllSprites(const fs::path& textures) {
    std::vector<std::string> out;
    std::vector<fs::path> folders;
    for (const auto& f : fs::directory_iterator(textures))
        if (f.is_directory()) folders.push_back(f.path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders)
        for (const std::string& s :
             engine::PackConfig::Expand(textures.string(), folder.filename().string() + "/*"))
            out.push_back(s);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fennick_pack_textures ASSETS_DIR CONFIG\n");
        return 2;
    }
    const fs::path assets = argv[1], textures = assets / "Textures",
                   packed = assets / engine::PackIndex::kFolder;
    engine::PackConfig config;
    std::string error;
    if (!config.Read(argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 2;
    }
    std::error_code ec;
    fs::remove_all(packed, ec);
    fs::create_directories(packed);
    std::ostringstream index;
    index << "# Made by tools/pack_textures from tools/packed_textures.txt; do not edit.\n";
    std::set<std::string> placed;
    for (const auto& sheet : config.sheets) {
        std::vector<std::string> sprites;
        for (const std::string& pattern : sheet.patterns)
            for (const std::string& sprite :
                 engine::PackConfig::Expand(textures.string(), pattern)) {
                sprites.push_back(sprite);
                placed.insert(sprite);
            }
        if (PackSheet(textures, packed, sheet.name + ".qoi", sheet.width, sprites, index) != 0)
            return 1;
        std::printf("%s: %zu sprites\n", sheet.name.c_str(), sprites.size());
    }
    for (const auto& [sprite, rows] : config.tiles)
        placed.insert(sprite);
    int alone = 0;
    for (const std::string& sprite : AllSprites(textures)) {
        if (placed.count(sprite)) continue;
        if (PackSheet(textures, packed, sprite + ".qoi", 0, {sprite}, index) != 0) return 1;
        ++alone;
    }
    std::printf("%d sprites in sheets of their own\n", alone);
    std::set<std::string> banded;
    for (const auto& [sprite, rows] : config.tiles) {
        if (CutTiles(textures, packed, sprite, rows, index) != 0) return 1;
        banded.insert(sprite);
    }
    for (const auto& sc : config.scaled)
        if (ScaleAhead(textures, packed, sc.sprite, sc.width, sc.height,
                       banded.count(sc.sprite) > 0, index) != 0)
            return 1;
    std::printf("%zu copies scaled ahead\n", config.scaled.size());
    std::ofstream(packed / engine::PackIndex::kFile, std::ios::binary) << index.str();
    return 0;
}
