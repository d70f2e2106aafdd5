/*
 * Draws command lists by one of two routes: as textures through SDL_Renderer, or, for a software
 * renderer whose 32-bit surface is known, as blits straight onto that surface. DrawCommands turns
 * commands into placed quads, plans them from the top down so that opaque cores spare the pixels
 * beneath, then draws them in order. Pictures are decoded when needed; scaled copies and turned
 * frames are caches over them, so they must go before the pixels they come from. Render and
 * RenderAreas end by settling which bands stay decoded. SoftwareCanvas holds a surface with such a
 * renderer on it.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/Stretch.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
// Texts kept by TextImage before the least recently drawn are dropped, whether they lie in the
// text sheet or have an image of their own.
constexpr std::size_t kMaxTextImages = 512;
// The GPU's text sheet, and the clear pixels round each text in it.
constexpr int kTextSheetW = 1024, kTextSheetH = 1024, kTextGap = 2;
// Scaled copies kept for the software renderer: a table and its dialogs fit many times.
constexpr std::size_t kMaxScaledBytes = 96u << 20;
// Turned frames kept: every step of the home page's wiggling buttons, a few times over.
constexpr std::size_t kMaxTurnedBytes = 16u << 20;

// Clamping comes first, so a colour outside 0 to 1 saturates instead of wrapping round in the
// byte: 0.5 gives 128, 1.7 gives 255.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Passes null through, so a creation call can be wrapped directly and its failure tested once on
// the result.
SDL_Texture* ReadyTexture(SDL_Texture* t) {
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Counts by pitch, so padding at the end of rows is included; null counts as nothing.
std::size_t Bytes(const SDL_Surface* s) {
    return s ? static_cast<std::size_t>(s->pitch) * s->h : 0;
}

// The order of the software renderer's own pixels: the target's, with alpha, so that its
// copies blend by SDL's fastest loops (and a core is a plain copy).
Uint32 CopyFormatFor(const SDL_Surface* target) {
    // Red in the lowest byte means the target is in the ABGR order. Without a target the ARGB
    // order is taken, which then matters to nothing but the software route.
    if (target && target->format->BytesPerPixel == 4 && target->format->Rmask == 0x000000FF)
        return SDL_PIXELFORMAT_ABGR8888;
    return SDL_PIXELFORMAT_ARGB8888;
}

// The target's own format where it has the layout of `copyFormat` less alpha, so that an
// opaque copy's pixels go across unchanged; otherwise `copyFormat`.
Uint32 CoreFormatFor(const SDL_Surface* target, Uint32 copyFormat) {
    if (!target) return copyFormat;
    const Uint32 f = target->format->format;
    // The two pairs differ in nothing but whether the top byte counts as alpha, so a copy between
    // them moves 32-bit words without touching the channels.
    if ((copyFormat == SDL_PIXELFORMAT_ARGB8888 && f == SDL_PIXELFORMAT_RGB888) ||
        (copyFormat == SDL_PIXELFORMAT_ABGR8888 && f == SDL_PIXELFORMAT_BGR888))
        return f;
    return copyFormat;
}

// A w x h surface whose pixels are not cleared: its maker writes every one of them. It owns
// them, as the picture loaders make it own theirs.
SDL_Surface* NewSurface(int w, int h, Uint32 format) {
    // An empty or negative size gives null, which callers treat as a copy that could not be made.
    // The size is widened before multiplying so that a large picture does not overflow int.
    if (w <= 0 || h <= 0) return nullptr;
    return SurfaceOwning(SDL_malloc(static_cast<std::size_t>(w) * h * 4), w, h, format);
}

// The rectangle (x, y, w, h) of `s` seen as a surface of its own, in `format` (the same
// layout as s's): it shares s's pixels, which must outlive it.
SDL_Surface* ViewOf(SDL_Surface* s, int x, int y, int w, int h, Uint32 format = 0) {
    // Steps four bytes a pixel, so `s` must be a 32-bit surface. Freeing the view leaves the
    // pixels alone, since SDL does not own memory handed to it this way; whoever holds the pixels
    // has to be freed after it.
    auto* px = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
    return SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, s->pitch,
                                              format ? format : s->format->format);
}

// `loaded` in `format`; the pixels of an RGBA image are put in ARGB order (or the other way
// round) where they lie, then `owner` holds them. Frees `loaded` when it made a new copy.
SDL_Surface* InFormat(SDL_Surface* loaded, Uint32 format, SDL_Surface*& owner) {
    // Three outcomes: the right format comes back as `loaded` itself with no owner; a red and blue
    // swap comes back as a view with `loaded` as its owner; anything else is a converted copy and
    // `loaded` is gone. In each case the caller must stop using `loaded` and free what it got,
    // then the owner.
    owner = nullptr;
    if (!loaded || loaded->format->format == format) return loaded;
    const Uint32 from = loaded->format->format;
    const bool swap = (from == SDL_PIXELFORMAT_ABGR8888 && format == SDL_PIXELFORMAT_ARGB8888) ||
                      (from == SDL_PIXELFORMAT_ARGB8888 && format == SDL_PIXELFORMAT_ABGR8888);
    // A surface that must be locked (run-length encoded, say) has no plain pixels to rewrite in
    // place, so it goes through the conversion below.
    if (swap && !SDL_MUSTLOCK(loaded)) {
        for (int y = 0; y < loaded->h; ++y) {
            auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(loaded->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * loaded->pitch);
            // Two pixels at a time: red and blue change places, green and alpha stay.
            int x = 0;
            for (; x + 1 < loaded->w; x += 2) {
                std::uint64_t p;
                // Copied through memcpy because a row is sure to be aligned for one pixel, not for
                // the eight bytes of two.
                std::memcpy(&p, px + x, 8);
                // For one pixel, 0x80112233 keeps 0x80002200, moves 0x11 to the bottom and 0x33 up
                // to the third byte, giving 0x80332211. The masks do the same to both halves
                // without bits crossing between pixels.
                p = (p & 0xFF00FF00FF00FF00ull) | ((p >> 16) & 0x000000FF000000FFull) |
                    ((p & 0x000000FF000000FFull) << 16);
                std::memcpy(px + x, &p, 8);
            }
            // The odd pixel left at the end of a row of odd width.
            for (; x < loaded->w; ++x) {
                const Uint32 p = px[x];
                px[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
        // The words are already in the new order; the view merely gives them the matching format,
        // since the format of `loaded` still describes the old one.
        SDL_Surface* view = ViewOf(loaded, 0, 0, loaded->w, loaded->h, format);
        if (view) {
            owner = loaded;
            return view;
        }
    }
    // The source is freed whether or not the conversion worked, so on null the caller has nothing
    // left to release.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

// Alpha is left out because tinted cores are made for opaque draws alone: PlanCopy sends
// translucent ones another way. The colour (255, 128, 0) gives 0xFF8000.
Uint32 TintKey(SDL_Color c) {
    return (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
}

// Looks at the colour channels and not at alpha, which callers test for themselves.
bool Tinted(SDL_Color c) {
    return c.r != 255 || c.g != 255 || c.b != 255;
}

PixRect ToPix(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The source rectangle of a quad trimmed to the box (x, y, w, h) of its sprite, and the
// destination trimmed with it, in whole pixels; false when nothing of it is left.
bool TrimToBox(float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh,
               int boxX, int boxY, int boxW, int boxH, SDL_Rect& src, SDL_Rect& dst) {
    // The quad's source is cut to the box in sprite pixels, then the same cut is carried to the
    // destination by the scale. A source 0 to 100 drawn 50 wide at x = 10, with a box from 20 to
    // 80, reads 60 pixels from 20 and lands from 20 to 50.
    const float bx0 = std::max(sx, static_cast<float>(boxX));
    const float by0 = std::max(sy, static_cast<float>(boxY));
    const float bx1 = std::min(sx + sw, static_cast<float>(boxX + boxW));
    const float by1 = std::min(sy + sh, static_cast<float>(boxY + boxH));
    // This also turns away a quad of zero source width or height, so the divisions below have a
    // positive divisor.
    if (bx1 <= bx0 || by1 <= by0) return false;
    const float kx = dw / sw, ky = dh / sh;
    // Both edges are rounded, not the start and the width, so that an edge shared by two adjoining
    // quads comes out at the same pixel and leaves no gap.
    const int x0 = static_cast<int>(std::lround(dx + (bx0 - sx) * kx));
    const int x1 = static_cast<int>(std::lround(dx + (bx1 - sx) * kx));
    const int y0 = static_cast<int>(std::lround(dy + (by0 - sy) * ky));
    const int y1 = static_cast<int>(std::lround(dy + (by1 - sy) * ky));
    // A sliver can round to no pixels at the destination; at the source, by contrast, at least one
    // pixel is kept below, as there must be something to read.
    if (x1 <= x0 || y1 <= y0) return false;
    src = {static_cast<int>(std::lround(bx0)), static_cast<int>(std::lround(by0)),
           std::max(1, static_cast<int>(std::lround(bx1 - bx0))),
           std::max(1, static_cast<int>(std::lround(by1 - by0)))};
    dst = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

// Finds the smallest box round the pixels that are not fully clear within the given rectangle, in
// the surface's coordinates rather than the rectangle's. `opaque` speaks of the whole rectangle
// scanned: a single clear or half-clear pixel in it makes it false, even when the box found is
// solid. The surface must have 32-bit pixels.
VisibleBox FindVisibleBox(const SDL_Surface* s, int x, int y, int w, int h) {
    const Uint32 amask = s->format->Amask;
    const int ashift = s->format->Ashift;
    // The bounds start inside out, so the first visible pixel sets all four, and x1 staying below
    // x0 means none was seen.
    int x0 = x + w, y0 = y + h, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int row = y; row < y + h; ++row) {
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch) +
            x;
        for (int col = x; col < x + w; ++col, ++px) {
            // A format with no alpha mask has no clear pixels: each counts as 255.
            const Uint32 a = amask ? (*px & amask) >> ashift : 255;
            if (a != 255) opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, col);
            x1 = std::max(x1, col);
            y0 = std::min(y0, row);
            y1 = std::max(y1, row);
        }
    }
    if (x1 < x0) return {x, y, 0, 0, false};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1, opaque};
}

// Reads one 32-bit pixel and unpacks it by the surface's format; the caller must keep x and y
// inside, as nothing here checks them.
void PixelRgb(const SDL_Surface* s, int x, int y, std::uint8_t& r, std::uint8_t& g,
              std::uint8_t& b) {
    const auto* px =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch) + x;
    SDL_GetRGB(*px, s->format, &r, &g, &b);
}

// Chooses the drawing route for the object's life: Rebind later swaps renderer and target but
// keeps `software_`. The formats are worked out in this order because the core format is derived
// from the copy format, and the turn cache depends on both the target and the copy format.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    const bool cpu =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Without its surface a software renderer is driven like a GPU, through textures.
    software_ = cpu && target && target->format->BytesPerPixel == 4;
    target_ = software_ ? target : nullptr;
    copyFormat_ = CopyFormatFor(target_);
    coreFormat_ = CoreFormatFor(target_, copyFormat_);
    // Turned frames are learnt from SDL's own blending onto a window-like target, by the
    // formula of its MMX blitter.
    turnCache_ = target_ && target_->format->format == SDL_PIXELFORMAT_RGB888 &&
                 copyFormat_ == SDL_PIXELFORMAT_ARGB8888 && SDL_HasMMX();
}

// The caches go first, since their surfaces may view the images' pixels. The text sheet's image
// lies outside EachImage and is freed by itself. The SDL renderer must still exist here, as the
// textures belong to it.
SdlRenderer::~SdlRenderer() {
    DropScaledCopies();
    DropTurnedOf(nullptr);
    if (capture_) SDL_DestroyTexture(capture_);
    EachImage([this](Image& img) { FreeImage(img); });
    FreeImage(textSheet_.image);
}

// Visits the images in the four maps: files, sprites cut from sheets, decoded bands and texts. The
// shared text sheet is not among them, and `fn` must not add or remove entries while the maps are
// being walked.
void SdlRenderer::EachImage(const std::function<void(Image&)>& fn) {
    for (auto& [p, img] : files_)
        fn(img);
    for (auto& [s, img] : standalone_)
        fn(img);
    for (auto& [s, b] : bands_)
        for (auto& [k, img] : b.decoded)
            fn(img);
    for (auto& [k, v] : text_)
        fn(v.first);
}

// Leaves an empty Copy behind. Its file mapping is let go by the assignment at the end, once the
// surfaces that read the mapped pixels are freed; turning that order round would leave them
// pointing at nothing.
void SdlRenderer::FreeCopy(Copy& c) {
    for (auto& [key, t] : c.tinted)
        SDL_FreeSurface(t);
    // The views first: the blending one may own the pixels, or what it views may.
    SDL_FreeSurface(c.copy);
    SDL_FreeSurface(c.modulate);
    SDL_FreeSurface(c.blend);
    SDL_FreeSurface(c.owner);
    c = Copy{};
}

// The map, the order of use and the byte count describe the same set, so they are emptied
// together.
void SdlRenderer::DropScaledCopies() {
    for (auto& [k, v] : scaled_)
        FreeCopy(v);
    scaled_.clear();
    scaledLru_.clear();
    scaledBytes_ = 0;
}

// An image whose surface is a view is counted by its owner, so its pixels are not added twice.
// Copies that merely view an image carry zero bytes in `scaledBytes_`. Textures are taken at four
// bytes a pixel, so the text sheet adds 4 MiB once it exists.
std::size_t SdlRenderer::heldBytes() {
    std::size_t n = scaledBytes_;
    if (textSheet_.image.texture) n += std::size_t{kTextSheetW} * kTextSheetH * 4;
    EachImage([&n](Image& img) {
        n += Bytes(img.owner ? img.owner : img.surface);
        if (img.texture) n += static_cast<std::size_t>(img.w) * img.h * 4;
    });
    return n;
}

// Answers whether pixels of the sprite are at hand, without loading. A file that could not be read
// stays in `files_` with width 0, so being found is not enough. Copies of a sheet's sprites are
// keyed by the sheet, so one sprite's copy answers for its neighbours too.
bool SdlRenderer::Holds(const SpriteAsset* sprite) const {
    if (!sprite->tiles.empty()) return BandsHeld(sprite) > 0;
    auto it = files_.find(sprite->sheet ? sprite->sheet->path : sprite->path);
    if (it != files_.end() && it->second.w > 0) return true;
    // Or only a copy of it at the size drawn (scaled ahead, the file never decoded).
    for (const auto& [key, copy] : scaled_)
        if (sprite->sheet && std::get<0>(key) == sprite->sheet) return true;
    return false;
}

std::size_t SdlRenderer::BandsHeld(const SpriteAsset* sprite) const {
    auto it = bands_.find(sprite);
    return it == bands_.end() ? 0 : it->second.decoded.size();
}

// Copies and turned frames are dropped first: they view these pixels or are keyed by this address,
// where another image may later live. The surface goes before its owner, whose pixels it may view.
// The image ends empty, so freeing it again does nothing.
void SdlRenderer::FreeImage(Image& img) {
    DropScaledOf(&img);
    DropTurnedOf(&img);
    if (img.texture) SDL_DestroyTexture(img.texture);
    if (img.surface) SDL_FreeSurface(img.surface);
    if (img.owner) SDL_FreeSurface(img.owner);
    img = Image{};
}

// Drops the frames made from one image, or the whole cache when `owner` is null. Byte count and
// order of use are brought up to date before the entry they are read from is erased.
void SdlRenderer::DropTurnedOf(const void* owner) {
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (owner && std::get<0>(it->first) != owner) {
            ++it;
            continue;
        }
        turnedBytes_ -= it->second.bytes;
        turnedLru_.erase(it->second.lru);
        FreeTurned(it->second);
        it = turned_.erase(it);
    }
}

// `copy` is a view of the pixels of `pixels`, hence the order.
void SdlRenderer::FreeTurned(Turned& t) {
    SDL_FreeSurface(t.copy);
    SDL_FreeSurface(t.pixels);
    t.copy = t.pixels = nullptr;
}

// A sheet's copies are keyed by the sheet, yet one made without scaling views the decoded image.
// Testing `viewOf` as well catches those when the image is freed by its own address.
void SdlRenderer::DropScaledOf(const void* owner) {
    DropScaledIf([owner](const ScaleKey& k, const Copy& c) {
        return std::get<0>(k) == owner || c.viewOf == owner;
    });
}

// The bytes and the place in the order of use are read before FreeCopy, which empties the entry.
// `drop` is asked once for each copy and must not change the cache itself.
void SdlRenderer::DropScaledIf(const std::function<bool(const ScaleKey&, const Copy&)>& drop) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (drop(it->first, it->second)) {
            scaledBytes_ -= it->second.bytes;
            scaledLru_.erase(it->second.lru);
            FreeCopy(it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes over `loaded` whatever happens, so callers do not free it. On the software route the
// pixels stay in a surface, with the visible box given or searched for; on the GPU route they are
// uploaded, the surface is freed and the box is the whole picture.
bool SdlRenderer::MakeImage(Image& img, SDL_Surface* loaded, const VisibleBox* box) {
    if (!loaded) return false;
    if (software_) {
        // Only the software renderer trims and copies opaque images; a GPU draws it all.
        SDL_Surface* owner = nullptr;
        // From here `loaded` has been returned, put in `owner` or freed, and must not be touched.
        SDL_Surface* s = InFormat(loaded, copyFormat_, owner);
        if (!s) return false;
        img.w = s->w;
        img.h = s->h;
        const VisibleBox b = box ? *box : FindVisibleBox(s, 0, 0, s->w, s->h);
        img.opaque = b.opaque;
        img.boxX = b.x;
        img.boxY = b.y;
        img.boxW = b.w;
        img.boxH = b.h;
        img.surface = s;
        img.owner = owner;
        return true;
    }
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) return false;
    img.w = rgba->w;
    img.h = rgba->h;
    img.boxW = img.w;
    img.boxH = img.h;
    img.texture = ReadyTexture(SDL_CreateTextureFromSurface(renderer_, rgba));
    SDL_FreeSurface(rgba);
    // The size was filled in before the upload, so a false result leaves the image half set;
    // callers replace it by an empty one.
    return img.texture != nullptr;
}

// The texture of an image. A software image gets one when a quad must go through SDL_Renderer, as
// a turned one does, and keeps it for later. Null when there are neither texture nor pixels.
SDL_Texture* SdlRenderer::FullTexture(Image& img) {
    if (!img.texture && img.surface)
        img.texture = ReadyTexture(SDL_CreateTextureFromSurface(renderer_, img.surface));
    return img.texture;
}

// Decodes a file the first time it is asked for. A file not ready yet leaves no entry, so the next
// draw asks again; a file that fails leaves an entry of width 0, so it is logged once and not read
// over and over.
SdlRenderer::Image* SdlRenderer::FileImage(const std::string& path, const SpriteAsset* sprite) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second.w > 0 ? &it->second : nullptr;
    if (!AssetReady(path)) return nullptr;
    Image& img = files_[path];
    SDL_Surface* s = LoadImageFile(path.c_str());
    if (!s) Log::Error("cannot load " + path + ": " + SDL_GetError());
    // A sheet's sprites bring their own boxes; a sprite's own file may have its box in the
    // index already. Either way its pixels need not be looked through.
    VisibleBox known;
    const VisibleBox* box = nullptr;
    if (s && sprite && sprite->sheet) {
        known = {0, 0, s->w, s->h, false};
        box = &known;
    } else if (s && sprite && sprite->measured && sprite->pixelWidth == s->w &&
               sprite->pixelHeight == s->h) {
        known = {sprite->boxX, sprite->boxY, sprite->boxW, sprite->boxH, sprite->opaque};
        box = &known;
    }
    if (!MakeImage(img, s, box)) img = Image{};
    return img.w > 0 ? &img : nullptr;
}

// Describes where a sprite's pixels are. With `decode` false a sheet not loaded yet gives a view
// with `sheet` set and `img` null, which Decoded fills in when pixels are really needed. False
// means nothing to draw this time: not fetched yet, or unreadable.
bool SdlRenderer::SpriteView(const SpriteAsset* sprite, View& v, bool decode) {
    if (const TextureSheet* sheet = sprite->sheet) {
        auto it = files_.find(sheet->path);
        const bool tried = it != files_.end();
        // Left undecoded when not asked to (Decoded reads it): a kept or scaled-ahead copy of
        // the sprite needs none of its pixels.
        Image* img = tried    ? (it->second.w > 0 ? &it->second : nullptr)
                     : decode ? FileImage(sheet->path, sprite)
                              : nullptr;
        if (img || (!tried && !decode)) {
            // The offsets turn sprite coordinates into sheet coordinates. With the box at x = 3 in
            // the sprite and stored at x = 100 in the sheet, the offset is 97, and sprite column 3
            // is read from column 100.
            v = {img,
                 sprite->sheetX - sprite->boxX,
                 sprite->sheetY - sprite->boxY,
                 sprite->pixelWidth,
                 sprite->pixelHeight,
                 sprite->boxX,
                 sprite->boxY,
                 sprite->boxW,
                 sprite->boxH,
                 sprite->opaque,
                 true,
                 true,
                 sheet,
                 sprite};
            return true;
        }
        // Still on its way (a browser fetches it): drawn once it is there.
        if (!files_.count(sheet->path)) return false;
        // A sheet that cannot be read (logged once) leaves its sprites to their own files.
    }
    // Here `v.sheet` stays null, which is how PlanSoftware tells that the sprite fell back to its
    // own file.
    Image* img = FileImage(sprite->path, sprite);
    if (!img) return false;
    v = {img, 0, 0, img->w, img->h, img->boxX, img->boxY, img->boxW, img->boxH, img->opaque};
    v.sprite = sprite;
    return true;
}

// Loads the sheet put off by SpriteView and stores it in the view, so later users of the same view
// find it. It can still give null, so callers must test it.
SdlRenderer::Image* SdlRenderer::Decoded(View& v) {
    if (!v.img && v.sheet) v.img = FileImage(v.sheet->path, v.sprite);
    return v.img;
}

// Cuts one sprite out of its sheet, at its full size with clear pixels round its box, so that
// turning it filters against those and not against its neighbours in the sheet. It is made once
// for each sprite and kept. `inSheet.img` must not be null, so callers run Decoded first.
SdlRenderer::View SdlRenderer::Standalone(const SpriteAsset* sprite, const View& inSheet) {
    Image& img = standalone_[sprite];
    if (!img.surface && inSheet.img->surface) {
        // The sprite alone at its own size, as its own file would have it.
        img.surface = SDL_CreateRGBSurfaceWithFormat(0, inSheet.w, inSheet.h, 32, copyFormat_);
        if (img.surface) {
            SDL_FillRect(img.surface, nullptr, 0);
            SDL_Rect from{inSheet.boxX + inSheet.offX, inSheet.boxY + inSheet.offY, inSheet.boxW,
                          inSheet.boxH};
            SDL_Rect to{inSheet.boxX, inSheet.boxY, inSheet.boxW, inSheet.boxH};
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetSurfaceBlendMode(inSheet.img->surface, &mode);
            // With blending off the alpha is copied as it stands; blended onto clear pixels it
            // would be changed. The sheet's own mode is put back, because its surface is shared.
            SDL_SetSurfaceBlendMode(inSheet.img->surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(inSheet.img->surface, &from, img.surface, &to);
            SDL_SetSurfaceBlendMode(inSheet.img->surface, mode);
        }
        img.w = inSheet.w;
        img.h = inSheet.h;
        img.boxX = inSheet.boxX;
        img.boxY = inSheet.boxY;
        img.boxW = inSheet.boxW;
        img.boxH = inSheet.boxH;
        img.opaque = inSheet.opaque;
    }
    return {&img, 0, 0, img.w, img.h, img.boxX, img.boxY, img.boxW, img.boxH, img.opaque};
}

// Looks a text up by font, size, weight and wording, or renders it. The entry is made before
// rendering, so a text that cannot be rendered is remembered as width 0 and not tried again on
// each draw. A hit moves to the front of the order of use without copying its key.
SdlRenderer::Image* SdlRenderer::TextImage(const DrawCommand& cmd) {
    TextKey key{cmd.font, cmd.pixelSize, cmd.bold, cmd.text};
    auto it = text_.find(key);
    if (it != text_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second.second);
        return it->second.first.w > 0 ? &it->second.first : nullptr;
    }
    textLru_.push_front(key);
    auto& slot = text_[key];
    slot.second = textLru_.begin();
    TTF_Font* face = cmd.font->At(cmd.pixelSize, cmd.bold);
    // White glyphs: the command's colour tints them.
    SDL_Surface* s =
        face ? TTF_RenderUTF8_Blended(face, cmd.text.c_str(), SDL_Color{255, 255, 255, 255})
             : nullptr;
    // On the GPU route texts share one texture, which saves making one for each. When the text is
    // placed `s` stays null and the slot already has its position in the sheet.
    if (!software_ && s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        s = nullptr;
        if (rgba && PlaceText(slot.first, rgba))
            SDL_FreeSurface(rgba);
        else
            s = rgba;  // too big for the sheet: a texture of its own
    }
    // A text placed in the sheet has `textX` of 0 or more and needs no image of its own. For the
    // rest, a null `s` makes MakeImage fail and leaves the slot empty.
    if (slot.first.textX < 0 && !MakeImage(slot.first, s)) slot.first = Image{};
    Image* result = slot.first.w > 0 ? &slot.first : nullptr;
    while (text_.size() > kMaxTextImages) {
        auto old = text_.find(textLru_.back());
        // The text being returned stays, even if it is the oldest left.
        if (&old->second.first == result) break;
        // For a text in the sheet this frees no pixels: its place is used again when the sheet is
        // next filled from the top.
        FreeImage(old->second.first);
        text_.erase(old);
        textLru_.pop_back();
    }
    return result;
}

// Packs texts into the sheet in rows, left to right, each row as high as its tallest text. A 100 x
// 20 text takes 104 x 24; placed at the corner it is drawn from (2, 2) and the next begins at x =
// 104. `img` is filled in on success alone, and `rgba` remains the caller's to free in both cases.
bool SdlRenderer::PlaceText(Image& img, SDL_Surface* rgba) {
    const int w = rgba->w + 2 * kTextGap, h = rgba->h + 2 * kTextGap;
    if (w > kTextSheetW || h > kTextSheetH) return false;
    TextSheet& sheet = textSheet_;
    if (!sheet.image.texture) {
        sheet.image.texture = ReadyTexture(SDL_CreateTexture(
            renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTextSheetW, kTextSheetH));
        if (!sheet.image.texture) return false;
        sheet.image.w = kTextSheetW;
        sheet.image.h = kTextSheetH;
    }
    // The row is full: the next one starts below its tallest text. At x = 1000 a text 104 wide
    // would end at 1104, past 1024, so it moves down.
    if (sheet.x + w > kTextSheetW) {
        sheet.x = 0;
        sheet.y += sheet.shelf;
        sheet.shelf = 0;
    }
    if (sheet.y + h > kTextSheetH) {
        // Full: the sheet is filled again from the top; the texts placed so far are made
        // again as they are drawn. Their old places are overwritten only after the draws
        // already queued that read them (SDL flushes those before updating a texture).
        for (auto it = text_.begin(); it != text_.end();) {
            // The text being placed still has a negative `textX`, so its entry, to which TextImage
            // holds a reference, survives this loop.
            if (it->second.first.textX >= 0) {
                textLru_.erase(it->second.second);
                it = text_.erase(it);
            } else {
                ++it;
            }
        }
        sheet.x = sheet.y = sheet.shelf = 0;
    }
    // The text with its clear gap, so filtering at its edge reads nothing of a neighbour.
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!padded) return false;
    SDL_FillRect(padded, nullptr, 0);
    SDL_Rect at{kTextGap, kTextGap, rgba->w, rgba->h};
    // Blending off copies the glyphs' alpha unchanged into the cleared surface.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rgba, nullptr, padded, &at);
    const SDL_Rect place{sheet.x, sheet.y, w, h};
    const bool ok =
        SDL_UpdateTexture(sheet.image.texture, &place, padded->pixels, padded->pitch) == 0;
    SDL_FreeSurface(padded);
    if (!ok) return false;
    img.w = img.boxW = rgba->w;
    img.h = img.boxH = rgba->h;
    img.textX = sheet.x + kTextGap;
    img.textY = sheet.y + kTextGap;
    // The place is used up only once the upload has worked, so a failed text leaves no hole.
    sheet.x += w;
    sheet.shelf = std::max(sheet.shelf, h);
    return true;
}

// Opens a picture already scaled to the size drawn. Its pixels lie in `mapping`, in `holder` or in
// the surface itself, depending on how it was read; the caller must keep both alongside the
// surface for as long as it is drawn.
SDL_Surface* SdlRenderer::AheadCopy(const std::string& path, FileMapping& mapping,
                                    SDL_Surface*& holder) {
    holder = nullptr;
    // The packer's BMPs hold the window's own channel order: drawn straight from the file.
    if (copyFormat_ == SDL_PIXELFORMAT_ARGB8888)
        if (SDL_Surface* s = MapPackedBmp(path, mapping)) return s;
    return InFormat(LoadImageFile(path), copyFormat_, holder);
}

// Builds the three surfaces that draw one set of pixels: blended, copied and modulated. `owned`
// decides whether the pixels count towards the cache's limit: a 100 x 40 picture counts 16000
// bytes, a view onto an image none.
SdlRenderer::Copy SdlRenderer::MakeCopy(SDL_Surface* pixels, bool owned, bool opaque) {
    Copy c;
    if (!pixels) return c;
    c.w = pixels->w;
    c.h = pixels->h;
    c.blend = pixels;
    // Opaque pixels are copied as the target's own, alpha and all: a plain memory copy.
    c.copy = ViewOf(pixels, 0, 0, c.w, c.h, coreFormat_);
    c.modulate = ViewOf(pixels, 0, 0, c.w, c.h);
    if (!c.copy || !c.modulate) {
        SDL_FreeSurface(c.copy);
        SDL_FreeSurface(c.modulate);
        if (owned) SDL_FreeSurface(pixels);
        return Copy{};
    }
    // Each way of drawing the pixels has a surface of its own, so that SDL keeps the blitter
    // it chose for each.
    SDL_SetSurfaceBlendMode(c.blend, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceBlendMode(c.copy, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(c.modulate, SDL_BLENDMODE_BLEND);
    // The core is the part that can be copied without blending and can hide what lies beneath; a
    // picture known to be opaque is core throughout.
    c.core = opaque ? PixRect{0, 0, c.w, c.h} : FindOpaqueCore(pixels);
    // Rectangles round the core in which nothing is visible are left out, so no time goes on
    // blending clear pixels.
    for (const PixRect& r : AroundCore(c.w, c.h, c.core))
        if (FindVisibleBox(pixels, r.x, r.y, r.w, r.h).w > 0) c.around.push_back(r);
    c.bytes = owned ? static_cast<std::size_t>(c.w) * c.h * 4 : 0;
    return c;
}

// Looks a copy up by owner, source rectangle, size and band, and calls `make` when it is missing.
// Band 0 is a whole picture; DrawBands numbers its strips from 1. A copy that could not be made is
// not remembered, so the next draw tries again.
SdlRenderer::Copy* SdlRenderer::Scaled(const void* owner, const SDL_Rect& src, int dstW, int dstH,
                                       int band, const std::function<Copy()>& make) {
    const ScaleKey key{owner, src.x, src.y, src.w, src.h, dstW, dstH, band};
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        scaledLru_.splice(scaledLru_.begin(), scaledLru_, it->second.lru);
        // The stamp marks the copy as in use by this pass, which protects it from the eviction
        // below.
        it->second.frame = frame_;
        return &it->second;
    }
    Copy made = make();
    if (!made.blend) return nullptr;
    scaledLru_.push_front(key);
    made.lru = scaledLru_.begin();
    made.frame = frame_;
    scaledBytes_ += made.bytes;
    Copy* result = &(scaled_[key] = std::move(made));
    while (scaledBytes_ > kMaxScaledBytes && scaledLru_.size() > 1) {
        // Copies this frame draws stay: its blits are planned before they are made.
        auto old = scaled_.find(scaledLru_.back());
        // The list runs from latest to oldest use, so if the last copy belongs to this pass the
        // others do too. The cache may then stay above its limit until a later pass.
        if (old->second.frame == frame_) break;
        scaledBytes_ -= old->second.bytes;
        FreeCopy(old->second);
        scaled_.erase(old);
        scaledLru_.pop_back();
    }
    return result;
}

// Gets the picture at the size drawn from the cheapest source: a file scaled ahead, the image
// itself when no scaling is needed, or a fresh stretch. The key is the sheet rather than its
// image, because the sheet may not be decoded at this point.
SdlRenderer::Copy* SdlRenderer::CopyOf(View& v, const SDL_Rect& src, int dstW, int dstH) {
    const void* owner = v.sheet ? static_cast<const void*>(v.sheet) : v.img;
    return Scaled(owner, src, dstW, dstH, 0, [&]() -> Copy {
        // Scaled ahead: the sprite's whole box at this size is in a file of its own.
        if (v.sprite && src.x == v.boxX + v.offX && src.y == v.boxY + v.offY && src.w == v.boxW &&
            src.h == v.boxH)
            for (const SpriteCopy& ahead : v.sprite->scaled)
                if (ahead.width == dstW && ahead.height == dstH && AssetReady(ahead.path)) {
                    SDL_Surface* holder = nullptr;
                    FileMapping mapping;
                    SDL_Surface* s = AheadCopy(ahead.path, mapping, holder);
                    if (s && s->w == dstW && s->h == dstH) {
                        Copy c = MakeCopy(s, true, v.opaque);
                        if (c.blend) {
                            // The copy takes over the holder and the mapping, since its surfaces
                            // read their pixels from there.
                            c.owner = holder;
                            c.mapping = std::move(mapping);
                            copiesMade_.push_back({v.sprite, dstW, dstH, -1, true});
                            return c;
                        }
                    } else {
                        Log::Error("cannot load " + ahead.path + ": " + SDL_GetError());
                        if (s) SDL_FreeSurface(s);
                    }
                    // By now the surface has been freed, by MakeCopy when it failed or just above;
                    // its holder goes after it. The search then goes on, and in the end the sprite
                    // is scaled from its own pixels.
                    if (holder) SDL_FreeSurface(holder);
                }
        // The sheet is decoded here at the latest, once no file scaled ahead has served.
        Image* img = Decoded(v);
        if (!img || !img->surface) return Copy{};
        if (v.sprite) copiesMade_.push_back({v.sprite, dstW, dstH, -1, false});
        SDL_Surface* pixels = img->surface;
        if (src.w == dstW && src.h == dstH) {
            Copy c = MakeCopy(ViewOf(pixels, src.x, src.y, src.w, src.h), false, v.opaque);
            // Records whose pixels are shared, so that freeing the image drops this copy as well.
            c.viewOf = img;
            return c;
        }
        SDL_Surface* out = NewSurface(dstW, dstH, copyFormat_);
        if (!out) return Copy{};
        SDL_Rect part = src;
        // Should SDL refuse the linear stretch, the plain one steps in. Blending must be off for
        // it: the new surface is not cleared, and blending would mix in whatever its memory held.
        if (SDL_SoftStretchLinear(pixels, &part, out, nullptr) != 0) {
            SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(pixels, &part, out, nullptr);
        }
        return MakeCopy(out, true, v.opaque);
    });
}

// The opaque core in one tint, made once for each colour so that later draws are plain copies. A
// failure is kept as null too, which PlanCopy's `add` skips.
SDL_Surface* SdlRenderer::TintedCore(Copy& c, SDL_Color color) {
    const Uint32 key = TintKey(color);
    auto it = c.tinted.find(key);
    if (it != c.tinted.end()) return it->second;
    SDL_Surface* t = NewSurface(c.core.w, c.core.h, coreFormat_);
    if (t) {
        // As SDL modulates a pixel it copies: each colour times the tint, over 255.
        const SDL_PixelFormat* f = t->format;
        const Uint32 mr = color.r, mg = color.g, mb = color.b;
        for (int y = 0; y < c.core.h; ++y) {
            const auto* from = reinterpret_cast<const Uint32*>(
                                   static_cast<const Uint8*>(c.blend->pixels) +
                                   static_cast<std::ptrdiff_t>(c.core.y + y) * c.blend->pitch) +
                               c.core.x;
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * t->pitch);
            for (int x = 0; x < c.core.w; ++x) {
                const Uint32 p = from[x];
                // The product is divided by 255 and cut down: a red of 200 under a tint of 128
                // gives 25600 / 255, so 100.
                const Uint32 r = ((p & f->Rmask) >> f->Rshift) * mr / 255;
                const Uint32 g = ((p & f->Gmask) >> f->Gshift) * mg / 255;
                const Uint32 b = ((p & f->Bmask) >> f->Bshift) * mb / 255;
                to[x] = (p & f->Amask) | (r << f->Rshift) | (g << f->Gshift) | (b << f->Bshift);
            }
        }
        SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_NONE);
        const std::size_t bytes = static_cast<std::size_t>(c.core.w) * c.core.h * 4;
        // Added to the copy as well as to the total, so that dropping the copy later takes off
        // exactly what it put on.
        c.bytes += bytes;
        scaledBytes_ += bytes;
    }
    c.tinted[key] = t;
    return t;
}

// Queues the blits for a copy whose corner lands at (x, y). Planning runs from the top down, so
// `covers_` holds the cores drawn later, over this one. Each part is trimmed against them before
// this copy's own core is added; added sooner, the core would hide the copy itself.
void SdlRenderer::PlanCopy(Copy& c, int x, int y, SDL_Color color, const PixRect& clip) {
    const SDL_Color plain{255, 255, 255, 255};
    auto add = [&](SDL_Surface* source, const PixRect& r, int ox, int oy, SDL_Color mod) {
        if (!source || r.empty()) return;
        // The source position is the distance from the surface's corner (ox, oy), so trimming the
        // destination moves the source with it.
        blits_.push_back(
            {source, r.x - ox, r.y - oy, r.x, r.y, r.w, r.h, mod.r, mod.g, mod.b, mod.a});
    };
    const PixRect at = Intersect({x, y, c.w, c.h}, clip);
    if (at.empty()) return;
    const bool tint = Tinted(color);
    // Plain drawing ignores cores and covers: the whole visible part goes in one blended blit.
    if (plainDrawing) {
        add(tint || color.a < 255 ? c.modulate : c.blend, at, x, y, color);
        return;
    }
    // A translucent copy hides nothing, so it may be trimmed by what is above but adds no core of
    // its own.
    if (color.a < 255) {
        add(c.modulate, covers_.Trim(at), x, y, color);
        return;
    }
    const PixRect core = Intersect({x + c.core.x, y + c.core.y, c.core.w, c.core.h}, clip);
    if (!core.empty()) {
        const PixRect shown = covers_.Trim(core);
        if (!shown.empty()) {
            if (tint)
                add(TintedCore(c, color), shown, x + c.core.x, y + c.core.y, plain);
            else
                add(c.copy, shown, x, y, plain);
        }
    }
    for (const PixRect& part : c.around)
        add(tint ? c.modulate : c.blend,
            covers_.Trim(Intersect({x + part.x, y + part.y, part.w, part.h}, clip)), x, y, color);
    // The core is clipped before it is added: pixels outside the clip were not drawn, and must not
    // count as hidden for what lies beneath.
    covers_.Add(core);
}

// Decides a quad's blits. True means settled, even with none queued because it is off the clip or
// covered; false leaves it to SDL_Renderer. The blits of one quad lie together in `blits_`, so the
// plan keeps just the first and the count.
bool SdlRenderer::PlanSoftware(View& v, const Quad& q, SDL_Color color, const PixRect& clip,
                               const SpriteAsset* sprite, Plan& plan) {
    if (std::abs(q.angle) >= 0.01 || q.flip) {
        // A turned quad: its frame, kept for the next time it is turned as far.
        if (!Decoded(v) || !v.img->surface) return false;
        // Kept frames are learnt untinted and at full alpha, so a coloured or faded turn cannot
        // use them.
        if (!turnCache_ || plainDrawing || Tinted(color) || color.a != 255) return false;
        // A sprite within a sheet is turned from its cut-out, where clear pixels surround it.
        const View own = v.part && sprite ? Standalone(sprite, v) : v;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_FPoint centre;
        plan.first = blits_.size();
        // When the geometry leaves nothing of the quad, the plan is still settled, with no blits.
        if (own.img && own.img->surface && TurnGeometry(own, q, src, dst, centre)) {
            const Turned* t = TurnedFrame(*own.img, src, dst, centre, TurnAngle(q.angle), q.flip);
            if (!t) return false;
            // Where SDL would put it: the destination's corner cut to whole pixels.
            const int fx = static_cast<int>(dst.x) + t->x, fy = static_cast<int>(dst.y) + t->y;
            auto add = [&](SDL_Surface* source, const PixRect& part) {
                const PixRect shown =
                    covers_.Trim(Intersect({fx + part.x, fy + part.y, part.w, part.h}, clip));
                if (!shown.empty())
                    blits_.push_back({source, shown.x - fx, shown.y - fy, shown.x, shown.y, shown.w,
                                      shown.h, 255, 255, 255, 255});
            };
            if (!t->core.empty()) add(t->copy, t->core);
            for (const PixRect& part : t->around)
                add(t->pixels, part);
            if (blits_.size() > plan.first) ++lastCopies_.turned;
            covers_.Add(Intersect({fx + t->core.x, fy + t->core.y, t->core.w, t->core.h}, clip));
        }
        plan.blits = true;
        plan.count = blits_.size() - plan.first;
        return true;
    }
    if (!v.img && !v.sheet) return false;
    plan.blits = true;
    plan.first = blits_.size();
    SDL_Rect src, dst;
    if (TrimToBox(q.sx, q.sy, q.sw, q.sh, q.dx, q.dy, q.dw, q.dh, v.boxX, v.boxY, v.boxW, v.boxH,
                  src, dst)) {
        // From the sprite's coordinates to those of the image that holds it.
        const SDL_Rect inImage{src.x + v.offX, src.y + v.offY, src.w, src.h};
        Copy* c = CopyOf(v, inImage, dst.w, dst.h);
        // CopyOf has just tried to decode the sheet. If that failed, SpriteView now gives the
        // sprite's own file with no sheet set, so the call below cannot come back here a second
        // time.
        if (!c && v.sheet && !v.img && sprite && SpriteView(sprite, v, true) && !v.sheet) {
            // Its sheet could not be read: its own file, as SpriteView falls back to.
            plan.count = 0;
            return PlanSoftware(v, q, color, clip, sprite, plan);
        }
        if (c) PlanCopy(*c, dst.x, dst.y, color, clip);
    }
    plan.count = blits_.size() - plan.first;
    return true;
}

void SdlRenderer::TargetClip(const SDL_Rect* r) {
    SDL_SetClipRect(target_, r);
}

// Carries out a plan in the order it was queued. Positions are relative to the viewport, which is
// added here to reach the surface.
void SdlRenderer::RunBlits(const Plan& plan) {
    for (std::size_t i = plan.first; i < plan.first + plan.count; ++i) {
        const Blit& b = blits_[i];
        // Plain blits leave the source's modulation alone. The plans give colours to `modulate`
        // surfaces and use those for nothing plain, so no tint left from an earlier blit can show.
        if (b.r != 255 || b.g != 255 || b.b != 255 || b.a != 255) {
            SDL_SetSurfaceColorMod(b.source, b.r, b.g, b.b);
            SDL_SetSurfaceAlphaMod(b.source, b.a);
        }
        SDL_Rect from{b.fx, b.fy, b.w, b.h};
        SDL_Rect to{b.tx + viewport_.x, b.ty + viewport_.y, b.w, b.h};
        SDL_BlitSurface(b.source, &from, target_, &to);
        ++lastCopies_.blits;
        lastCopies_.pixels += static_cast<std::size_t>(b.w) * b.h;
    }
}

// Works out the three things SDL needs for a turn: source, destination and the centre measured
// from the destination's corner. False means nothing is left after trimming.
bool SdlRenderer::TurnGeometry(const View& v, const Quad& q, SDL_Rect& src, SDL_FRect& dst,
                               SDL_FPoint& centre) const {
    float sx = q.sx, sy = q.sy, sw = q.sw, sh = q.sh;
    dst = {q.dx, q.dy, q.dw, q.dh};
    centre = {q.dw / 2, q.dh / 2};
    if (v.part) {
        // Only the sprite's own rectangle of the image: its box, and for a sheet the ring
        // round it, which shows what filtering at a texture's own edge would.
        const int ring = v.ring ? 1 : 0;
        // A sheet keeps a ring of one pixel, and the bounds stay inside the sprite; texts and
        // bands have `ring` false and stop at their box.
        const float a0 = std::max(sx, static_cast<float>(std::max(0, v.boxX - ring)));
        const float a1 =
            std::min(sx + sw, static_cast<float>(std::min(v.w, v.boxX + v.boxW + ring)));
        const float b0 = std::max(sy, static_cast<float>(std::max(0, v.boxY - ring)));
        const float b1 =
            std::min(sy + sh, static_cast<float>(std::min(v.h, v.boxY + v.boxH + ring)));
        if (a1 <= a0 || b1 <= b0) return false;
        const float kx = q.dw / sw, ky = q.dh / sh;
        const float x0 = q.dx + (a0 - sx) * kx;
        // Flipped, the picture's top is drawn at the bottom, so the trimmed part's distance is
        // measured from the other end of the source.
        const float y0 = q.flip ? q.dy + (sy + sh - b1) * ky : q.dy + (b0 - sy) * ky;
        dst = {x0, y0, (a1 - a0) * kx, (b1 - b0) * ky};
        // The trimmed part must turn about the middle of the whole quad. For a quad at x = 50, 100
        // wide, trimmed to columns 20 to 60, the destination starts at 70 and the centre is 30,
        // which is still x = 100.
        centre = {q.dx + q.dw / 2 - x0, q.dy + q.dh / 2 - y0};
        sx = a0 + v.offX;
        sy = b0 + v.offY;
        sw = a1 - a0;
        sh = b1 - b0;
    }
    src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
           std::max(1, static_cast<int>(std::lround(sw))),
           std::max(1, static_cast<int>(std::lround(sh)))};
    if (software_) {
        // Whole pixels and quarter-pixel centres: a turn of the same quad is then the same
        // turn every frame, as its kept frame needs (SDL cuts the size to whole pixels anyway).
        dst.w = std::max(1.f, std::round(dst.w));
        dst.h = std::max(1.f, std::round(dst.h));
        centre = {std::round(centre.x * 4) / 4, std::round(centre.y * 4) / 4};
    }
    return true;
}

double SdlRenderer::TurnAngle(double angle) const {
    // The software renderer turns to the nearest step, so that a wiggle's frames repeat and
    // can be kept (TurnedFrame); a step moves a button's rim by a fraction of a pixel.
    return software_ ? std::round(angle * kTurnSteps) / kTurnSteps : angle;
}

// Draws a quad through SDL_Renderer: everything on a GPU, and the quads on the software route that
// could not be planned as blits. `v.img` must be loaded. The modulation is set each time, as one
// texture may serve many sprites in different colours.
void SdlRenderer::DrawScaledToo(const View& v, const Quad& q, SDL_Color c) {
    SDL_Texture* tex = FullTexture(*v.img);
    if (!tex) return;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_FPoint centre;
    if (!TurnGeometry(v, q, src, dst, centre)) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (std::abs(q.angle) < 0.01 && !q.flip)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, TurnAngle(q.angle), &centre,
                          q.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

// Gives the pixels SDL would blend for a turned picture, so that a repeated turn costs plain
// blits. The key leaves out the destination's position, which the caller adds. The angle must come
// from TurnAngle, so that angles with the same step number are the same turn.
SdlRenderer::Turned* SdlRenderer::TurnedFrame(Image& img, const SDL_Rect& src, const SDL_FRect& dst,
                                              const SDL_FPoint& centre, double angle, bool flip) {
    const TurnKey key{&img,
                      src.x,
                      src.y,
                      src.w,
                      src.h,
                      static_cast<int>(dst.w),
                      static_cast<int>(dst.h),
                      centre.x,
                      centre.y,
                      static_cast<int>(std::lround(angle * kTurnSteps)),
                      flip};
    auto it = turned_.find(key);
    if (it != turned_.end()) {
        turnedLru_.splice(turnedLru_.begin(), turnedLru_, it->second.lru);
        it->second.frame = frame_;
        // An entry without pixels records that learning failed or showed nothing; the caller then
        // leaves the turn to SDL without another attempt.
        return it->second.pixels ? &it->second : nullptr;
    }
    SDL_Texture* tex = FullTexture(img);
    if (!tex) return nullptr;
    // SDL turns the picture and blends it in one go. What it blends is learnt from two
    // copies, over black and over white: with SDL's blending, (over white - over black)
    // gives the alpha and over black the colour times it; a pixel of that alpha and the
    // least colour giving the same product blends to exactly the same pixels over anything.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    // The farthest corner from the centre sets the size of a square that holds the picture at
    // whatever angle. For 100 x 40 about its middle: 53.9 + 3, rounded up to 57, gives a side of
    // 118 and puts the picture at (9, 39).
    const double reach = std::hypot(std::max<double>(centre.x, w - centre.x),
                                    std::max<double>(centre.y, h - centre.y)) +
                         3;
    const int side = 2 * static_cast<int>(std::ceil(reach)) + 4;
    const int ox = side / 2 - static_cast<int>(std::floor(centre.x));
    const int oy = side / 2 - static_cast<int>(std::floor(centre.y));
    // One capture texture is reused and replaced when a larger one is needed; smaller turns use
    // its corner.
    if (!capture_ || captureSide_ < side) {
        if (capture_) SDL_DestroyTexture(capture_);
        capture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                     side, side);
        captureSide_ = capture_ ? side : 0;
    }
    Turned t;
    std::vector<Uint32> over[2];
    bool ok = capture_ && SDL_SetRenderTarget(renderer_, capture_) == 0;
    if (ok) {
        // DrawScaledToo may have left a tint or fading on this texture, which would spoil what is
        // learnt.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        const SDL_FRect at{static_cast<float>(ox), static_cast<float>(oy), dst.w, dst.h};
        const SDL_Rect all{0, 0, side, side};
        for (int k = 0; k < 2 && ok; ++k) {
            const Uint8 bg = k ? 255 : 0;
            over[k].resize(static_cast<std::size_t>(side) * side);
            SDL_SetRenderDrawColor(renderer_, bg, bg, bg, 255);
            ok = SDL_RenderClear(renderer_) == 0 &&
                 SDL_RenderCopyExF(renderer_, tex, &src, &at, angle, &centre,
                                   flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0 &&
                 SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGB888, over[k].data(),
                                      side * 4) == 0;
        }
        // Drawing goes back to the target even when a step above failed.
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    std::vector<Uint32> frame(ok ? static_cast<std::size_t>(side) * side : 0);
    for (int y = 0; ok && y < side; ++y)
        for (int x = 0; ok && x < side; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * side + x;
            const Uint32 b = over[0][i], wh = over[1][i];
            int channel[3], alpha = -1;
            for (int c = 0; c < 3; ++c) {
                const int lo = static_cast<int>((b >> (16 - 8 * c)) & 0xFF);
                const int hi = static_cast<int>((wh >> (16 - 8 * c)) & 0xFF);
                const int d = hi - lo;
                // Untouched (255 apart), opaque (the same), or 254 - alpha apart.
                const int a = d == 255 ? 0 : d == 0 ? 255 : 254 - d;
                // The three channels must agree on one alpha. If they do not, the blending is not
                // of the expected kind, and the whole frame is given up rather than shown with
                // wrong pixels.
                if (d < 0 || (alpha >= 0 && a != alpha)) ok = false;
                alpha = a;
                channel[c] = lo;
            }
            if (!ok || alpha == 0) continue;
            Uint32 px = static_cast<Uint32>(alpha) << 24;
            for (int c = 0; c < 3; ++c) {
                int v = channel[c];
                if (alpha < 255) {
                    // The division rounds up to the least colour that fits: a product of 50 under
                    // alpha 128 gives 12927 / 128 = 100, and 100 * 128 / 256 is 50 again. The
                    // check below gives up the frame if the colour does not lead back.
                    v = (channel[c] * 256 + alpha - 1) / alpha;
                    if (v > 255 || ((v * alpha) >> 8) != channel[c]) ok = false;
                }
                px |= static_cast<Uint32>(std::min(v, 255)) << (16 - 8 * c);
            }
            frame[i] = px;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    if (ok && x1 >= x0) {
        t.pixels = NewSurface(x1 - x0 + 1, y1 - y0 + 1, SDL_PIXELFORMAT_ARGB8888);
        if (t.pixels) {
            // Just the box of visible pixels is kept, out of the much larger square.
            for (int y = y0; y <= y1; ++y)
                std::copy_n(frame.data() + static_cast<std::size_t>(y) * side + x0, x1 - x0 + 1,
                            reinterpret_cast<Uint32*>(static_cast<Uint8*>(t.pixels->pixels) +
                                                      static_cast<std::ptrdiff_t>(y - y0) *
                                                          t.pixels->pitch));
            SDL_SetSurfaceBlendMode(t.pixels, SDL_BLENDMODE_BLEND);
            const int tw = t.pixels->w, th = t.pixels->h;
            // An opaque pixel blends to its own colour, whatever lay beneath.
            t.copy = ViewOf(t.pixels, 0, 0, tw, th, coreFormat_);
            // The core is looked for only when its surface exists, so a core that is not empty
            // guarantees a `copy` to draw it from.
            if (t.copy) {
                SDL_SetSurfaceBlendMode(t.copy, SDL_BLENDMODE_NONE);
                t.core = FindOpaqueCore(t.pixels);
            }
            for (const PixRect& r : AroundCore(tw, th, t.core))
                if (FindVisibleBox(t.pixels, r.x, r.y, r.w, r.h).w > 0) t.around.push_back(r);
            // From the destination's corner to the first kept pixel: found at column 5 with the
            // picture placed at 9, it is -4.
            t.x = x0 - ox;
            t.y = y0 - oy;
            t.bytes = static_cast<std::size_t>(t.pixels->w) * t.pixels->h * 4;
        }
    }
    // Failed frames are entered as well, with no bytes and no pixels.
    turnedLru_.push_front(key);
    t.lru = turnedLru_.begin();
    t.frame = frame_;
    turnedBytes_ += t.bytes;
    // The entry takes over the surfaces that `t` points to; FreeTurned releases them when it is
    // dropped.
    Turned& kept = turned_[key] = t;
    while (turnedBytes_ > kMaxTurnedBytes && turnedLru_.size() > 1) {
        auto old = turned_.find(turnedLru_.back());
        // Frames used in this pass may already be in planned blits, so they stay even above the
        // limit.
        if (old->second.frame == frame_) break;
        turnedBytes_ -= old->second.bytes;
        FreeTurned(old->second);
        turned_.erase(old);
        turnedLru_.pop_back();
    }
    return kept.pixels ? &kept : nullptr;
}

// Loads one band of a picture stored in slices, and marks it as wanted so that SettleBands keeps
// it. As with files, a band not ready is asked for again, and one that fails is remembered with
// width 0.
SdlRenderer::Image* SdlRenderer::Band(const SpriteAsset* sprite, std::size_t index) {
    Bands& b = bands_[sprite];
    b.wanted.insert(index);
    auto it = b.decoded.find(index);
    if (it != b.decoded.end()) return it->second.w > 0 ? &it->second : nullptr;
    const std::string& path = sprite->tiles[index].path;
    if (!AssetReady(path)) return nullptr;
    Image& img = b.decoded[index];
    SDL_Surface* s = LoadImageFile(path.c_str());
    if (!s) Log::Error("cannot load " + path + ": " + SDL_GetError());
    // Only the sprite's box is drawn of a band; its own pixels need no looking through.
    const VisibleBox whole{0, 0, s ? s->w : 0, s ? s->h : 0, false};
    if (!MakeImage(img, s, &whole)) img = Image{};
    return img.w > 0 ? &img : nullptr;
}

// Draws a picture stored as bands of rows, decoding those it needs. A GPU or a turn draws band by
// band as quads; an upright picture on the software route is copied straight from the bands at its
// own size, or stretched in strips that are cached.
void SdlRenderer::DrawBands(const SpriteAsset* sprite, const Quad& q, SDL_Color c,
                            const SDL_Rect& view) {
    const std::vector<SpriteTile>& tiles = sprite->tiles;
    // The band holding a row; rows past the end give the last band.
    auto tileOf = [&tiles](int row) {
        std::size_t k = 0;
        while (k + 1 < tiles.size() && row >= tiles[k].y + tiles[k].height)
            ++k;
        return k;
    };
    // Marks the bands of these rows and one on either side to be kept. It decodes nothing: a
    // neighbour that was loaded before simply stays. The test on `k0` keeps the unsigned index
    // from going below 0.
    auto want = [&](int firstRow, int lastRow) {
        Bands& b = bands_[sprite];
        b.drawn = true;
        const std::size_t k0 = tileOf(firstRow), k1 = tileOf(lastRow);
        for (std::size_t k = k0 > 0 ? k0 - 1 : 0; k <= std::min(k1 + 1, tiles.size() - 1); ++k)
            b.wanted.insert(k);
    };
    SDL_Rect src, dst;
    const bool plain = std::abs(q.angle) < 0.01 && !q.flip;
    if (!software_ || !plain ||
        !TrimToBox(q.sx, q.sy, q.sw, q.sh, q.dx, q.dy, q.dw, q.dh, sprite->boxX, sprite->boxY,
                   sprite->boxW, sprite->boxH, src, dst)) {
        // A GPU, or a turned picture: each band is a quad of its own, over the rows it holds.
        const float ky = q.dh / q.sh;
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            const SpriteTile& t = tiles[k];
            const float b0 = std::max(q.sy, static_cast<float>(t.y));
            const float b1 = std::min(q.sy + q.sh, static_cast<float>(t.y + t.height));
            if (b1 <= b0) continue;
            // An upright band outside the view is skipped without being loaded; for a turned one
            // its rows alone do not tell where it lands.
            if (plain) {
                const float y0 = q.dy + (b0 - q.sy) * ky, y1 = q.dy + (b1 - q.sy) * ky;
                if (y1 <= view.y || y0 >= view.y + view.h) continue;
            }
            want(t.y, t.y + t.height - 1);
            Image* img = Band(sprite, k);
            if (!img) continue;
            // The band's file begins with `above` extra rows, so sprite row `t.y` is its row
            // `above`. With t.y = 256 and above = 1 the offset is -255, and row 256 is read from
            // row 1.
            const View v{img,  0,    t.above - t.y,      sprite->pixelWidth, sprite->pixelHeight,
                         0,    t.y,  sprite->pixelWidth, t.height,           false,
                         true, false};
            DrawScaledToo(v, q, c);
        }
        return;
    }
    SDL_Rect drawn{};
    if (!SDL_RenderIsClipEnabled(renderer_)) {
        drawn = view;
    } else {
        SDL_RenderGetClipRect(renderer_, &drawn);
    }
    // Two ranges of rows: what can be seen in the view decides which bands stay, and what lies in
    // the current clip decides what is painted. Repainting a small area thus does not throw away
    // bands visible beside it.
    const int vis0 = std::max(dst.y, view.y), vis1 = std::min(dst.y + dst.h, view.y + view.h);
    const int draw0 = std::max(dst.y, drawn.y), draw1 = std::min(dst.y + dst.h, drawn.y + drawn.h);
    if (vis1 <= vis0) return;
    const bool plainCopy = sprite->opaque && c.a == 255;
    // These blits bypass SDL_Renderer, so its clip has to be set on the surface too, moved by the
    // viewport.
    const SDL_Rect clip{drawn.x + viewport_.x, drawn.y + viewport_.y, drawn.w, drawn.h};
    TargetClip(&clip);
    // The modes are set for each blit because the same surface may be drawn again with another
    // colour or alpha.
    auto put = [&](SDL_Surface* s, SDL_Rect from, SDL_Rect to) {
        SDL_SetSurfaceColorMod(s, c.r, c.g, c.b);
        SDL_SetSurfaceAlphaMod(s, c.a);
        SDL_SetSurfaceBlendMode(s, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        to.x += viewport_.x;
        to.y += viewport_.y;
        SDL_BlitSurface(s, &from, target_, &to);
    };
    if (src.w == dst.w && src.h == dst.h) {
        want(src.y + (vis0 - dst.y), src.y + (vis1 - dst.y) - 1);
        for (int row = src.y + std::max(0, draw0 - dst.y); row < src.y + (draw1 - dst.y);) {
            const std::size_t k = tileOf(row);
            const SpriteTile& t = tiles[k];
            // The run ends with the band or with the painted rows, whichever comes first; the next
            // turn of the loop goes on in the following band.
            const int n = std::min(t.y + t.height, src.y + (draw1 - dst.y)) - row;
            Image* img = Band(sprite, k);
            if (img && img->surface)
                put(img->surface, {src.x, row - t.y + t.above, src.w, n},
                    {dst.x, dst.y + (row - src.y), dst.w, n});
            row += n;
        }
        return;
    }
    int first = 0, last = 0;
    StretchSourceRows(src.h, dst.h, vis0 - dst.y, vis1 - vis0, first, last);
    // Marked before the test below, so a pass that paints none of these rows still keeps the bands
    // it can see.
    want(src.y + first, src.y + last);
    if (draw1 <= draw0) return;
    const Uint8* missing = nullptr;
    // Gives the stretch a source row from whichever band holds it, skipping the extra rows above.
    // A band that is not there reads as a row of zeros; `missing` is set just below, before the
    // first call.
    auto row = [&](int y) -> const std::uint8_t* {
        const int r = src.y + y;
        const std::size_t k = tileOf(r);
        Image* img = Band(sprite, k);
        if (!img || !img->surface) return missing;
        return static_cast<const Uint8*>(img->surface->pixels) +
               (r - tiles[k].y + tiles[k].above) * img->surface->pitch + src.x * 4;
    };
    std::vector<Uint8> blank(static_cast<std::size_t>(src.w) * 4, 0);
    missing = blank.data();
    // Strips are counted from the picture's top, not from the clip, so the same strips are found
    // in the cache whatever part is painted.
    for (int r0 = (draw0 - dst.y) / kScaledBandRows * kScaledBandRows; r0 < draw1 - dst.y;
         r0 += kScaledBandRows) {
        // The last strip may be shorter.
        const int rows = std::min(kScaledBandRows, dst.h - r0);
        // The same number as in the cache's key, by which SettleBands tells the strips drawn from
        // those to drop.
        bands_[sprite].scaledDrawn.insert(1 + r0 / kScaledBandRows);
        const int band = r0 / kScaledBandRows;
        // Strips are keyed by the sprite, as one may read from several band images.
        Copy* copy = Scaled(sprite, src, dst.w, dst.h, 1 + band, [&]() -> Copy {
            // Scaled ahead at this size, band by band.
            for (const SpriteCopy& ahead : sprite->scaled)
                if (ahead.band == band && ahead.width == dst.w && ahead.height == dst.h &&
                    src.x == sprite->boxX && src.y == sprite->boxY && src.w == sprite->boxW &&
                    src.h == sprite->boxH && AssetReady(ahead.path)) {
                    SDL_Surface* holder = nullptr;
                    FileMapping mapping;
                    SDL_Surface* s = AheadCopy(ahead.path, mapping, holder);
                    if (s && s->w == dst.w && s->h == rows) {
                        Copy made = MakeCopy(s, true, sprite->opaque);
                        if (made.blend) {
                            made.owner = holder;
                            made.mapping = std::move(mapping);
                            copiesMade_.push_back({sprite, dst.w, dst.h, band, true});
                            return made;
                        }
                    } else if (s) {
                        SDL_FreeSurface(s);
                    }
                    if (holder) SDL_FreeSurface(holder);
                }
            copiesMade_.push_back({sprite, dst.w, dst.h, band, false});
            SDL_Surface* out = NewSurface(dst.w, rows, copyFormat_);
            if (!out) return Copy{};
            // Makes rows r0 onwards of the full stretch to dst.h, rather than stretching a slice
            // by itself, so neighbouring strips meet without a seam.
            StretchLinearRows(row, src.w, src.h, static_cast<Uint8*>(out->pixels), out->pitch,
                              dst.w, dst.h, r0, rows);
            return MakeCopy(out, true, sprite->opaque);
        });
        // `modulate` is drawn here because `put` changes colour, alpha and blend mode, which the
        // copy's other surfaces must keep.
        if (copy) put(copy->modulate, {0, 0, dst.w, rows}, {dst.x, dst.y + r0, dst.w, rows});
    }
}

// Run once after the drawing of a frame, when `wanted` and `scaledDrawn` have gathered the needs
// of each pass. Pictures not drawn at all keep their bands; the others lose those not marked, and
// the marks are cleared for the next frame.
void SdlRenderer::SettleBands() {
    for (auto& [sprite, b] : bands_) {
        if (!b.drawn) continue;
        // Bands out of view (and not next to it) go.
        for (auto it = b.decoded.begin(); it != b.decoded.end();) {
            if (!b.wanted.count(it->first)) {
                FreeImage(it->second);
                it = b.decoded.erase(it);
            } else {
                ++it;
            }
        }
        // So do the scaled bands not drawn, unless this frame drew only a part of the screen.
        if (lastAreas_.empty()) {
            const SpriteAsset* owner = sprite;
            const std::set<int>& drawn = b.scaledDrawn;
            DropScaledIf([owner, &drawn](const ScaleKey& k, const Copy&) {
                // Element 7 of the key is the strip's number, counted from 1.
                return std::get<0>(k) == owner && !drawn.count(std::get<7>(k));
            });
        }
        b.wanted.clear();
        b.scaledDrawn.clear();
        b.drawn = false;
    }
}

// Draws the whole picture. The GPU route clears here; the software route leaves the clear to
// DrawCommands, which knows after planning whether it is needed. An empty `lastAreas_` tells
// SettleBands that the full picture was drawn.
void SdlRenderer::Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) {
    lastAreas_.clear();
    lastCopies_ = {};
    copiesMade_.clear();
    if (!software_) {
        SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                               ToByte(clearColor.b), 255);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    DrawCommands(commands, screenW, screenH, nullptr, true);
    SettleBands();
}

// Repaints the given areas, one pass of DrawCommands for each, and settles the bands after the
// last. On the GPU route the areas are cleared beforehand with blending off, so the clear colour
// replaces what was there; blending is then put back for the quads.
void SdlRenderer::RenderAreas(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                              const std::vector<PixelRect>& areas) {
    lastAreas_ = areas;
    lastCopies_ = {};
    copiesMade_.clear();
    if (!software_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                               ToByte(clearColor.b), 255);
        for (const PixelRect& a : areas) {
            const SDL_Rect r{a.x, a.y, a.w, a.h};
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_RenderFillRect(renderer_, &r);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    for (const PixelRect& a : areas)
        DrawCommands(commands, screenW, screenH, &a, software_);
    SettleBands();
}

// One pass: commands become items in drawing order, the software route plans them from last to
// first, then the items are drawn from first to last. With `area` set, commands that miss it are
// skipped and the rest is clipped to it.
void SdlRenderer::DrawCommands(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                               const PixelRect* area, bool clearFirst) {
    const float s = static_cast<float>(screenW) / UIRoot::kManualWidth;
    const float cx = screenW / 2.f, cy = screenH / 2.f;
    // Engine coordinates have their origin at the middle of the screen with y upwards; pixels
    // start at the top left with y downwards, hence the minus.
    auto toPx = [&](Vec2 p) { return SDL_FPoint{cx + p.x * s, cy - p.y * s}; };
    const SDL_Rect screen{0, 0, screenW, screenH};
    const SDL_Rect whole = area ? SDL_Rect{area->x, area->y, area->w, area->h} : screen;
    const SDL_Rect* clipNow = nullptr;
    SDL_Rect clipRect{};
    // Passes a clip on to SDL when it differs from the current one. It keeps its own copy of the
    // rectangle, as callers hand in locals. The pass begins with `clipNow` null, so the renderer
    // must be left unclipped at the end.
    auto clipTo = [&](const SDL_Rect* r) {
        if (!r && !clipNow) return;
        if (r && clipNow && SDL_RectEquals(r, clipNow)) return;
        if (r) {
            clipRect = *r;
            clipNow = &clipRect;
        } else {
            clipNow = nullptr;
        }
        SDL_RenderSetClipRect(renderer_, clipNow);
    };
    if (software_) {
        SDL_Rect vp{};
        SDL_RenderGetViewport(renderer_, &vp);
        // Where the picture lies on the surface; blits add this offset themselves.
        viewport_ = vp.w > 0 && vp.h > 0 ? ToPix(vp) : PixRect{0, 0, screenW, screenH};
        covers_.Reset(screenW, screenH);
        blits_.clear();
        // Counts passes, not pictures: the caches use it to protect what the current pass has
        // planned.
        ++frame_;
    } else if (area) {
        clipTo(&whole);
    }
    // Every quad in drawing order: what it draws from, where, in which colour and clip.
    struct Item {
        const DrawCommand* cmd;
        View v;
        Quad q;
        SDL_Color color;
        SDL_Rect view;
        bool clipped, bands;
    };
    std::vector<Item> items;
    items.reserve(commands.size());
    for (const DrawCommand& cmd : commands) {
        if (area) {
            const PixelRect f = Footprint(cmd, screenW, screenH);
            if (f.x >= area->x + area->w || f.x + f.w <= area->x || f.y >= area->y + area->h ||
                f.y + f.h <= area->y || f.w <= 0)
                continue;
        }
        const bool bands = cmd.sprite && !cmd.sprite->tiles.empty();
        View v;
        if (!bands) {
            Image* text = cmd.font && !cmd.sprite ? TextImage(cmd) : nullptr;
            if (text && text->textX >= 0)
                v = {&textSheet_.image, text->textX, text->textY, text->w, text->h, 0, 0,
                     text->w,           text->h,     false,       true,    false};
            else if (text)
                v = {text,       0,          0,          text->w,    text->h,
                     text->boxX, text->boxY, text->boxW, text->boxH, text->opaque};
            else if (!cmd.sprite || !SpriteView(cmd.sprite, v, !software_))
                continue;
        }
        SDL_Rect view = screen;
        if (cmd.clipped) {
            SDL_Rect r{static_cast<int>(std::floor(cx + cmd.clip.left * s)),
                       static_cast<int>(std::floor(cy - cmd.clip.top * s)),
                       static_cast<int>(std::ceil(cmd.clip.width() * s)),
                       static_cast<int>(std::ceil(cmd.clip.height() * s))};
            SDL_IntersectRect(&r, &screen, &view);
            // Clipped out of this area, so there is nothing to plan for it.
            if (area && !SDL_IntersectRect(&r, &whole, &r)) continue;
        }
        const SDL_Color c{ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b),
                          ToByte(cmd.color.a)};
        const float iw = bands ? static_cast<float>(cmd.sprite->pixelWidth) : v.w;
        const float ih = bands ? static_cast<float>(cmd.sprite->pixelHeight) : v.h;
        for (const DrawQuad& dq : cmd.quads) {
            // Quads are rectangles, possibly turned and mirrored: drawn as a copy of the
            // image rectangle, which both renderers blit far faster than free geometry.
            const SDL_FPoint bl = toPx(dq.corner[0]), br = toPx(dq.corner[1]);
            const SDL_FPoint tr = toPx(dq.corner[2]), tl = toPx(dq.corner[3]);
            const float w = std::hypot(br.x - bl.x, br.y - bl.y);
            const float h = std::hypot(tl.x - bl.x, tl.y - bl.y);
            // A quad squeezed to almost nothing is dropped, which also keeps zero sizes out of the
            // divisions that follow.
            if (w < 0.01f || h < 0.01f) continue;
            const float mx = (bl.x + tr.x) / 2, my = (bl.y + tr.y) / 2;
            // A mirrored quad (negative scale) shows its corners the other way round.
            const float cross = (br.x - bl.x) * (tl.y - bl.y) - (br.y - bl.y) * (tl.x - bl.x);
            // The quad is stored as if upright about its middle, with the turn beside it. Corners
            // (100, 200), (200, 200), (200, 150) and (100, 150) give a 100 x 50 rectangle at (100,
            // 150), angle 0. The cross product is -5000 there, so not mirrored; a top edge below
            // the bottom one would make it positive.
            Quad q{dq.u0 * iw,
                   dq.v0 * ih,
                   (dq.u1 - dq.u0) * iw,
                   (dq.v1 - dq.v0) * ih,
                   mx - w / 2,
                   my - h / 2,
                   w,
                   h,
                   std::atan2(br.y - bl.y, br.x - bl.x) * 180.0 / 3.14159265358979,
                   cross > 0};
            if (q.sw <= 0 || q.sh <= 0) continue;
            items.push_back({&cmd, v, q, c, view, cmd.clipped, bands});
        }
    }
    plans_.assign(items.size(), Plan{});
    if (software_) {
        // From the top down: each quad is planned knowing the cores drawn over it.
        const PixRect inArea = ToPix(whole);
        // Stops after item 0: the index is unsigned, so it is tested before it is lowered.
        for (std::size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            const PixRect clip = Intersect(ToPix(it.view), inArea);
            Plan& plan = plans_[i];
            if (!it.bands && PlanSoftware(it.v, it.q, it.color, clip, it.cmd->sprite, plan))
                continue;
            // Turned or banded: drawn through SDL_Renderer, unless a later core hides it.
            const double a = it.q.angle * 3.14159265358979 / 180.0;
            // The upright box round the turned quad: 100 x 50 turned by 90 degrees needs 50 x 100.
            // The margins added below allow for rounding and filtering at the rim.
            const float ex = std::abs(it.q.dw * static_cast<float>(std::cos(a))) +
                             std::abs(it.q.dh * static_cast<float>(std::sin(a)));
            const float ey = std::abs(it.q.dw * static_cast<float>(std::sin(a))) +
                             std::abs(it.q.dh * static_cast<float>(std::cos(a)));
            const float mx = it.q.dx + it.q.dw / 2, my = it.q.dy + it.q.dh / 2;
            const PixRect bounds{static_cast<int>(std::floor(mx - ex / 2)) - 1,
                                 static_cast<int>(std::floor(my - ey / 2)) - 1,
                                 static_cast<int>(std::ceil(ex)) + 3,
                                 static_cast<int>(std::ceil(ey)) + 3};
            // Such a quad adds no core of its own, so it can be hidden but hides nothing.
            plan.hidden = !plainDrawing && covers_.Hides(Intersect(bounds, clip));
        }
        if (clearFirst) {
            // The clear, unless the picture's cores cover it (the felt).
            const SDL_Rect all{0, 0, target_->w, target_->h};
            // The surface may still carry the clip of an earlier draw, which would cut the clear
            // and the bars short.
            TargetClip(&all);
            const Uint32 colour = SDL_MapRGB(target_->format, ToByte(clearColor.r),
                                             ToByte(clearColor.g), ToByte(clearColor.b));
            SDL_Rect r{whole.x + viewport_.x, whole.y + viewport_.y, whole.w, whole.h};
            if (plainDrawing || !covers_.Hides(inArea)) {
                SDL_FillRect(target_, &r, colour);
                ++lastCopies_.blits;
                lastCopies_.pixels += static_cast<std::size_t>(r.w) * r.h;
            }
            // Strips above, below, left and right of the viewport. With a surface 1000 wide and a
            // viewport from 100 to 900, the side bars are 100 wide each. An area pass leaves them
            // alone.
            if (!area) {
                // The bars beside a picture narrower than the window.
                const int x1 = r.x + r.w, y1 = r.y + r.h;
                const SDL_Rect bars[4] = {{0, 0, all.w, r.y},
                                          {0, y1, all.w, all.h - y1},
                                          {0, r.y, r.x, r.h},
                                          {x1, r.y, all.w - x1, r.h}};
                for (const SDL_Rect& b : bars)
                    if (b.w > 0 && b.h > 0) SDL_FillRect(target_, &b, colour);
            }
        }
    }
    // True while the surface's clip may be something other than the viewport. SDL_Renderer and
    // DrawBands set their own, so it is put back before the next planned blits, which are already
    // trimmed to their quad's clip.
    bool targetClipped = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        const Plan& plan = plans_[i];
        if (plan.hidden) continue;
        if (plan.blits) {
            if (targetClipped) {
                const SDL_Rect vp{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
                TargetClip(&vp);
                targetClipped = false;
            }
            RunBlits(plan);
            continue;
        }
        if (it.clipped) {
            SDL_Rect r = it.view;
            if (area && !SDL_IntersectRect(&r, &whole, &r)) continue;
            clipTo(&r);
        } else {
            clipTo(area ? &whole : nullptr);
        }
        targetClipped = true;
        if (it.bands)
            DrawBands(it.cmd->sprite, it.q, it.color, it.view);
        else if (Decoded(it.v))
            DrawScaledToo(
                software_ && it.v.part && it.cmd->sprite ? Standalone(it.cmd->sprite, it.v) : it.v,
                it.q, it.color);
    }
    // Leaves the renderer unclipped, as the next pass takes for granted.
    clipTo(nullptr);
}

// Frees what belongs to sprites no longer used. A file goes only if no live sprite reads it, since
// a sheet serves many; a sprite in both sets is kept.
void SdlRenderer::ReleaseSprites(const std::set<const SpriteAsset*>& gone,
                                 const std::set<const SpriteAsset*>& live) {
    std::set<std::string> keep;
    for (const SpriteAsset* s : live)
        keep.insert(s->sheet ? s->sheet->path : s->path);
    for (const SpriteAsset* s : gone) {
        if (live.count(s)) continue;
        const std::string& file = s->sheet ? s->sheet->path : s->path;
        if (!keep.count(file)) {
            if (auto it = files_.find(file); it != files_.end()) {
                FreeImage(it->second);
                files_.erase(it);
            }
            // Copies keyed by the sheet can exist though its file was not decoded, so they are
            // dropped here and not just along with the image.
            if (s->sheet) DropScaledOf(s->sheet);
        }
        if (auto it = standalone_.find(s); it != standalone_.end()) {
            FreeImage(it->second);
            standalone_.erase(it);
        }
        if (auto it = bands_.find(s); it != bands_.end()) {
            for (auto& [k, img] : it->second.decoded)
                FreeImage(img);
            bands_.erase(it);
            // The strips of a banded picture are keyed by the sprite itself, which freeing its
            // band images does not reach.
            DropScaledOf(s);
        }
    }
}

// Moves to another SDL renderer while keeping decoded surfaces. It must run before the old
// renderer is destroyed, because SDL frees a renderer's textures with it and they are destroyed
// here one by one.
void SdlRenderer::Rebind(SDL_Renderer* renderer, SDL_Surface* target) {
    EachImage([](Image& img) {
        if (img.texture) SDL_DestroyTexture(img.texture);
        img.texture = nullptr;
    });
    if (capture_) SDL_DestroyTexture(capture_);
    capture_ = nullptr;
    captureSide_ = 0;
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    target_ = software_ ? target : nullptr;
    // The copies are the target's own kind of pixels; a target of another kind needs others.
    if (CopyFormatFor(target_) != copyFormat_) {
        DropScaledCopies();
        EachImage([this](Image& img) { FreeImage(img); });
        files_.clear();
        standalone_.clear();
        bands_.clear();
        text_.clear();
        textLru_.clear();
        copyFormat_ = CopyFormatFor(target_);
    }
    // Both follow from the new target and, like in the constructor, need the copy format settled
    // first.
    coreFormat_ = CoreFormatFor(target_, copyFormat_);
    turnCache_ = target_ && target_->format->format == SDL_PIXELFORMAT_RGB888 &&
                 copyFormat_ == SDL_PIXELFORMAT_ARGB8888 && SDL_HasMMX();
}

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    Create(width, height);
}
SoftwareCanvas::~SoftwareCanvas() {
    Release();
}

// Builds surface, SDL renderer and SdlRenderer in that order, each on the one before. A failure is
// logged and leaves the later ones null, so users must be ready for a canvas without a renderer.
void SoftwareCanvas::Create(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        Log::Error(std::string("cannot create a drawing surface: ") + SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_, surface_);
}

// Goes in the opposite order to Create: SdlRenderer destroys textures of the SDL renderer, which
// in turn draws on the surface. The pointers are cleared so that a second call does nothing.
void SoftwareCanvas::Release() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = nullptr;
}

// A change of size makes everything anew, so decoded pictures and cached copies are lost, and
// pointers to the old renderer or surface no longer hold.
void SoftwareCanvas::EnsureSize(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return;
    Release();
    Create(width, height);
}

// False when there is no surface or the file could not be written.
bool SoftwareCanvas::SavePng(const std::string& path) const {
    return surface_ && SavePngFile(surface_, path);
}

}  // namespace engine
