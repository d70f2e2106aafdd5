// Packs sprites into sheets and cuts tall pictures into bands, as tools/packed_textures.txt
// says, from assets/Textures into assets/Packed, with the index the registry reads:
//   fennick_pack_textures ASSETS_DIR CONFIG
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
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

constexpr int kBorder = engine::PackIndex::kBorder;

int PackSheet(const fs::path& textures, const fs::path& packed,
              const engine::PackConfig::Sheet& sheet, std::ostream& index) {
    struct Piece {
        std::string sprite;
        Surface pixels;
        VisibleBox box;
        int x = 0, y = 0;
    };
    std::vector<Piece> pieces;
    for (const std::string& pattern : sheet.patterns)
        for (const std::string& sprite : engine::PackConfig::Expand(textures.string(), pattern)) {
            Surface s = LoadRgba(textures / (sprite + ".png"));
            if (!s) {
                std::fprintf(stderr, "cannot read %s.png: %s\n", sprite.c_str(), IMG_GetError());
                return 1;
            }
            const VisibleBox box = engine::FindVisibleBox(s.get(), 0, 0, s->w, s->h);
            pieces.push_back({sprite, std::move(s), box});
        }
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
        if (p->box.w + 2 * kBorder > sheet.width) {
            std::fprintf(stderr, "%s is wider than the sheet %s\n", p->sprite.c_str(),
                         sheet.name.c_str());
            return 1;
        }
        if (x + p->box.w + kBorder > sheet.width) {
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
    Surface out = Blank(sheet.width, height);
    const std::string file = sheet.name + ".png";
    index << "sheet\t" << file << '\t' << sheet.width << '\t' << height << '\n';
    for (const Piece& p : pieces) {
        // The ring holds what a texture of the sprite alone would give when read past the
        // box: clear pixels, or its edge pixels repeated where the box meets the edge.
        const SDL_Surface* from = p.pixels.get();
        for (int dy = -kBorder; dy < p.box.h + kBorder; ++dy)
            for (int dx = -kBorder; dx < p.box.w + kBorder; ++dx) {
                const int sx = std::clamp(p.box.x + dx, 0, from->w - 1);
                const int sy = std::clamp(p.box.y + dy, 0, from->h - 1);
                std::copy_n(
                    static_cast<const Uint8*>(from->pixels) + sy * from->pitch + sx * 4, 4,
                    static_cast<Uint8*>(out->pixels) + (p.y + dy) * out->pitch + (p.x + dx) * 4);
            }
        index << "sprite\t" << p.sprite << '\t' << file << '\t' << p.x << '\t' << p.y << '\t'
              << p.box.x << '\t' << p.box.y << '\t' << p.box.w << '\t' << p.box.h << '\t'
              << (p.box.opaque ? 1 : 0) << '\n';
    }
    if (IMG_SavePNG(out.get(), (packed / file).c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("%s: %zu sprites, %d x %d\n", file.c_str(), pieces.size(), sheet.width, height);
    return 0;
}

int CutTiles(const fs::path& textures, const fs::path& packed, const std::string& sprite, int rows,
             std::ostream& index) {
    Surface s = LoadRgba(textures / (sprite + ".png"));
    if (!s) {
        std::fprintf(stderr, "cannot read %s.png: %s\n", sprite.c_str(), IMG_GetError());
        return 1;
    }
    const VisibleBox box = engine::FindVisibleBox(s.get(), 0, 0, s->w, s->h);
    index << "picture\t" << sprite << '\t' << box.x << '\t' << box.y << '\t' << box.w << '\t'
          << box.h << '\t' << (box.opaque ? 1 : 0) << '\n';
    const std::string stem = sprite.substr(sprite.find('/') + 1);
    int k = 0;
    for (int y = 0; y < s->h; y += rows, ++k) {
        const int h = std::min(rows, s->h - y);
        // One row of each neighbour band, for filtering across the seam.
        const int top = std::max(0, y - 1), bottom = std::min(s->h, y + h + 1);
        Surface band = Blank(s->w, bottom - top);
        CopyRect(s.get(), 0, top, s->w, bottom - top, band.get(), 0, 0);
        const std::string file = stem + "." + std::to_string(k) + ".png";
        if (IMG_SavePNG(band.get(), (packed / file).c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
            return 1;
        }
        index << "tile\t" << file << '\t' << y << '\t' << h << '\t' << (y - top) << '\n';
    }
    std::printf("%s: %d bands of %d rows\n", sprite.c_str(), k, rows);
    return 0;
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
    for (const auto& sheet : config.sheets)
        if (PackSheet(textures, packed, sheet, index) != 0) return 1;
    for (const auto& [sprite, rows] : config.tiles)
        if (CutTiles(textures, packed, sprite, rows, index) != 0) return 1;
    std::ofstream(packed / engine::PackIndex::kFile, std::ios::binary) << index.str();
    return 0;
}
