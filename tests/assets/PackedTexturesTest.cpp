// The packed sheets and bands under assets/Packed are made from the PNGs under
// assets/Textures; the game draws the packed ones. After any change to the art they must be
// made again (tools/pack_textures), or the game would show the old pictures: these tests
// fail until then.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/resources/PackIndex.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using engine::PackIndex;

namespace {

// Begins with a space because the tests stream it straight after a sprite name or path in their
// failure messages.
constexpr const char* kRepack = " (the art changed: run tools/pack_textures)";

// Deleter for Surface. unique_ptr calls it only for a non-null pointer, so a picture that failed
// to load is an empty Surface, which the tests check before they read any pixels.
struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, Free>;

// The caller owns the surface and must check it for null. Px relies on its four bytes per pixel.
Surface Rgba(const fs::path& p) {
    return Surface(engine::LoadRgba(p.string()));
}

// Rows are found by pitch, which is in bytes and may be wider than four times the width: with a
// pitch of 64, pixel (2, 1) starts at byte 72. Nothing is range checked, so callers keep x and y
// inside the surface; x equal to the width serves only as the end of a row.
const Uint8* Px(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// Compares all four bytes, alpha included, with no tolerance: two fully clear pixels with
// different hidden colours count as different.
bool SamePixel(const SDL_Surface* a, int ax, int ay, const SDL_Surface* b, int bx, int by) {
    return std::equal(Px(a, ax, ay), Px(a, ax, ay) + 4, Px(b, bx, by));
}

fs::path Assets() {
    return FENNICK_ASSETS_DIR;
}

// gtest builds a new fixture for each test, so every test reads the index from disk for itself.
class PackedTextures : public ::testing::Test {
  protected:
    void SetUp() override { index.Load((Assets() / PackIndex::kFolder).string()); }
    PackIndex index;
};

}  // namespace

TEST_F(PackedTextures, EverySpriteIsPackedWhereTheListSaysWithItsSize) {
    engine::PackConfig config;
    std::string error;
    ASSERT_TRUE(config.Read(
        (fs::path(FENNICK_ASSET_LIST).parent_path() / "packed_textures.txt").string(), error))
        << error;
    // Collects the sheets' sprites and the banded pictures alike. Whatever is not in here must
    // have a sheet of its own, as checked further down.
    std::set<std::string> named;
    for (const auto& sheet : config.sheets)
        for (const auto& pattern : sheet.patterns)
            for (const std::string& sprite :
                 engine::PackConfig::Expand((Assets() / "Textures").string(), pattern)) {
                named.insert(sprite);
                const PackIndex::Entry* e = index.Find(sprite);
                // An ASSERT, since the next check follows e->sheet.
                ASSERT_TRUE(e && e->sheet) << sprite << " is not in a sheet" << kRepack;
                EXPECT_EQ(fs::path(e->sheet->path).stem(), sheet.name) << sprite << kRepack;
            }
    for (const auto& [picture, rows] : config.tiles) {
        named.insert(picture);
        const PackIndex::Entry* e = index.Find(picture);
        ASSERT_TRUE(e && !e->tiles.empty()) << picture << " is not in bands" << kRepack;
        // The last band is left out because it holds whatever rows remain: 600 rows in bands of
        // 256 give 256, 256 and 88. Writing k + 1 < size() avoids subtracting from an unsigned
        // size.
        for (std::size_t k = 0; k + 1 < e->tiles.size(); ++k)
            EXPECT_EQ(e->tiles[k].height, rows) << picture << kRepack;
    }
    // A pattern that matches no files gives its loop nothing to check and would pass silently;
    // this count catches that.
    EXPECT_GT(named.size(), 50u) << "the table's sheet lost its cards";
    // Every other sprite in a sheet of its own; every one with its size, which the game
    // reads from the index alone.
    std::size_t sprites = 0;
    // Goes from the PNG folders to the index, so a picture that no line of the config names is
    // still checked.
    for (const auto& folder : fs::directory_iterator(Assets() / "Textures"))
        for (const std::string& sprite : engine::PackConfig::Expand(
                 (Assets() / "Textures").string(), folder.path().filename().string() + "/*")) {
            ++sprites;
            const PackIndex::Entry* e = index.Find(sprite);
            ASSERT_TRUE(e) << sprite << " is not packed" << kRepack;
            if (!named.count(sprite)) {
                ASSERT_TRUE(e->sheet) << sprite << kRepack;
                // A sprite alone in its sheet keeps its folder and name: "A/b" must be at
                // "A/b.qoi" under the packed folder.
                EXPECT_EQ(fs::relative(e->sheet->path, Assets() / PackIndex::kFolder).string(),
                          sprite + ".qoi")
                    << kRepack;
            }
            int w = 0, h = 0;
            ASSERT_TRUE(engine::ResourceStore::ReadPngSize(
                (Assets() / "Textures" / (sprite + ".png")).string(), w, h));
            EXPECT_EQ(std::make_pair(e->width, e->height), std::make_pair(w, h))
                << sprite << kRepack;
        }
    // Each sprite was found above, so a larger index means entries whose PNG is gone.
    EXPECT_EQ(index.entries().size(), sprites) << "packed but not a sprite" << kRepack;
}

// Scales each listed sprite again from its PNG and wants the stored copy to match byte for byte,
// so the same SDL scaler must be used on both sides.
TEST_F(PackedTextures, SpritesScaledAheadAreTheirBoxScaledAsTheGameScalesIt) {
    engine::PackConfig config;
    std::string error;
    ASSERT_TRUE(config.Read(
        (fs::path(FENNICK_ASSET_LIST).parent_path() / "packed_textures.txt").string(), error))
        << error;
    ASSERT_FALSE(config.scaled.empty());
    for (const auto& sc : config.scaled) {
        SCOPED_TRACE(sc.sprite);
        const PackIndex::Entry* e = index.Find(sc.sprite);
        ASSERT_TRUE(e) << kRepack;
        // A sprite may be scaled ahead to several sizes, so only copies of the size in this config
        // entry are gathered.
        std::vector<const engine::SpriteCopy*> copies;  // one, or one per band
        for (const engine::SpriteCopy& c : e->scaled)
            if (c.width == sc.width && c.height == sc.height) copies.push_back(&c);
        ASSERT_FALSE(copies.empty()) << kRepack;
        Surface own = Rgba(Assets() / "Textures" / (sc.sprite + ".png"));
        ASSERT_TRUE(own);
        Surface made(
            SDL_CreateRGBSurfaceWithFormat(0, sc.width, sc.height, 32, SDL_PIXELFORMAT_RGBA32));
        // Only the visible box is scaled, and it fills the whole target because the destination
        // rectangle is null.
        SDL_Rect box{e->boxX, e->boxY, e->boxW, e->boxH};
        ASSERT_EQ(SDL_SoftStretchLinear(own.get(), &box, made.get(), nullptr), 0);
        int rows = 0;
        for (const engine::SpriteCopy* c : copies) {
            Surface ahead = Rgba(c->path);
            ASSERT_TRUE(ahead) << c->path;
            // A negative band means one copy of the whole picture. Otherwise band k starts k times
            // kScaledBandRows down: with 100 rows a band, band 2 would start at row 200.
            const int top = c->band < 0 ? 0 : c->band * engine::SdlRenderer::kScaledBandRows;
            ASSERT_EQ(ahead->w, sc.width) << kRepack;
            // Keeps the pixel loop below inside the freshly scaled picture.
            ASSERT_LE(top + ahead->h, sc.height) << kRepack;
            // Mismatches are counted so that a changed picture gives one failure and not one per
            // pixel.
            int wrong = 0;
            for (int y = 0; y < ahead->h; ++y)
                for (int x = 0; x < made->w; ++x)
                    wrong += !SamePixel(made.get(), x, top + y, ahead.get(), x, y);
            EXPECT_EQ(wrong, 0) << c->path << ": " << kRepack;
            rows += ahead->h;
        }
        // Each band present could match and one still be missing; the sum of their heights shows
        // that.
        EXPECT_EQ(rows, sc.height) << kRepack;
    }
}

TEST_F(PackedTextures, SheetsHoldTheVisiblePixelsOfTheirSprites) {
    // Sprites share sheets, so each sheet is loaded once: operator[] adds an empty Surface the
    // first time and the load below fills it.
    std::map<std::string, Surface> sheets;
    for (const auto& [sprite, e] : index.entries()) {
        if (!e.sheet) continue;
        SCOPED_TRACE(sprite);
        Surface& sheet = sheets[e.sheet->path];
        if (!sheet) sheet = Rgba(e.sheet->path);
        ASSERT_TRUE(sheet) << e.sheet->path;
        ASSERT_EQ(sheet->w, e.sheet->width);
        ASSERT_EQ(sheet->h, e.sheet->height);
        Surface own = Rgba(Assets() / "Textures" / (sprite + ".png"));
        ASSERT_TRUE(own);
        const engine::VisibleBox box = engine::FindVisibleBox(own.get(), 0, 0, own->w, own->h);
        // These stop the test on a mismatch because the loop below takes its coordinates from the
        // index's box.
        ASSERT_EQ(box.x, e.boxX) << kRepack;
        ASSERT_EQ(box.y, e.boxY) << kRepack;
        ASSERT_EQ(box.w, e.boxW) << kRepack;
        ASSERT_EQ(box.h, e.boxH) << kRepack;
        EXPECT_EQ(box.opaque, e.opaque) << kRepack;
        // The box, and the ring round it: what reading the sprite's own texture past its box
        // gives (clear, or its edge repeated).
        const int b = PackIndex::kBorder;
        int wrong = 0;
        for (int dy = -b; dy < e.boxH + b; ++dy)
            for (int dx = -b; dx < e.boxW + b; ++dx) {
                // Clamped to the whole PNG, not to the box. At dx = -1 a box starting at x = 5
                // reads column 4, which is outside the box and clear, while a box starting at 0
                // reads column 0 again.
                const int sx = std::clamp(e.boxX + dx, 0, own->w - 1);
                const int sy = std::clamp(e.boxY + dy, 0, own->h - 1);
                // sheetX and sheetY are the corner of the box itself; the ring lies kBorder pixels
                // further out on each side.
                if (!SamePixel(sheet.get(), e.sheetX + dx, e.sheetY + dy, own.get(), sx, sy))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels differ from " << sprite << ".png" << kRepack;
    }
    EXPECT_FALSE(sheets.empty());
}

TEST_F(PackedTextures, BandsHoldTheirPictureRowByRowWithTheirNeighboursRows) {
    int pictures = 0;
    for (const auto& [sprite, e] : index.entries()) {
        if (e.sheet) continue;
        SCOPED_TRACE(sprite);
        ++pictures;
        Surface own = Rgba(Assets() / "Textures" / (sprite + ".png"));
        ASSERT_TRUE(own);
        const engine::VisibleBox box = engine::FindVisibleBox(own.get(), 0, 0, own->w, own->h);
        EXPECT_EQ(std::make_tuple(box.x, box.y, box.w, box.h, box.opaque),
                  std::make_tuple(e.boxX, e.boxY, e.boxW, e.boxH, e.opaque))
            << kRepack;
        // The last band must end exactly at the picture's bottom, or rows would be lost there.
        ASSERT_EQ(e.tiles.back().y + e.tiles.back().height, own->h) << kRepack;
        for (const engine::SpriteTile& t : e.tiles) {
            Surface band = Rgba(t.path);
            ASSERT_TRUE(band) << t.path;
            ASSERT_EQ(band->w, own->w) << t.path << kRepack;
            // A band also holds t.above rows from before it and one row after it, if there is one.
            // With y 256, height 256 and above 1 in a 600-row picture it holds rows 255 to 512, so
            // 258 rows; the last band stops at row 599.
            const int top = t.y - t.above, bottom = std::min(own->h, t.y + t.height + 1);
            ASSERT_EQ(band->h, bottom - top) << t.path << kRepack;
            // Compares the visible width of each row and leaves out any padding the pitch adds.
            for (int row = top; row < bottom; ++row)
                ASSERT_TRUE(std::equal(Px(band.get(), 0, row - top),
                                       Px(band.get(), own->w, row - top), Px(own.get(), 0, row)))
                    << t.path << " row " << row << kRepack;
        }
    }
    // A fixed count: keeping another picture in bands means changing this number too.
    EXPECT_EQ(pictures, 2) << "the rules picture and the keys' panel are kept in bands";
}
