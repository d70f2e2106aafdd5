#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/backend/sdl/Stretch.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
constexpr std::size_t kMaxTextImages = 512;
// The GPU's text sheet, and the clear pixels round each text in it.
constexpr int kTextSheetW = 1024, kTextSheetH = 1024, kTextGap = 2;
// Scaled copies kept for the software renderer: a table and its dialogs fit many times.
constexpr std::size_t kMaxScaledBytes = 96u << 20;
// A picture in bands is scaled this many rows of the result at a time.
constexpr int kScaledBandRows = 128;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Texture* ReadyTexture(SDL_Texture* t) {
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

#ifdef __EMSCRIPTEN__
// Pictures the page decoded off the game's thread (web/page/fennick.js), by path.
EM_JS(int, PageImageSize, (const char* path, int* w, int* h), {
    const b = Module.fennickDecoded && Module.fennickDecoded(UTF8ToString(path));
    if (!b) return 0;
    HEAP32[w >> 2] = b.width;
    HEAP32[h >> 2] = b.height;
    return 1;
});
// Into the texture bound now, the pixels exactly as the file holds them; the page lets go of
// its copy.
EM_JS(int, PageImageUpload, (const char* path), {
    const b = Module.fennickDecoded && Module.fennickDecoded(UTF8ToString(path), true);
    if (!b || !GL.currentContext) return 0;
    const gl = GL.currentContext.GLctx;
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, b);
    b.close();
    return gl.getError() == gl.NO_ERROR ? 1 : 0;
});
#endif

std::size_t Bytes(const SDL_Surface* s) {
    return s ? static_cast<std::size_t>(s->pitch) * s->h : 0;
}

// The source rectangle of a quad trimmed to the box (x, y, w, h) of its sprite, and the
// destination trimmed with it, in whole pixels; false when nothing of it is left.
bool TrimToBox(float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh,
               int boxX, int boxY, int boxW, int boxH, SDL_Rect& src, SDL_Rect& dst) {
    const float bx0 = std::max(sx, static_cast<float>(boxX));
    const float by0 = std::max(sy, static_cast<float>(boxY));
    const float bx1 = std::min(sx + sw, static_cast<float>(boxX + boxW));
    const float by1 = std::min(sy + sh, static_cast<float>(boxY + boxH));
    if (bx1 <= bx0 || by1 <= by0) return false;
    const float kx = dw / sw, ky = dh / sh;
    const int x0 = static_cast<int>(std::lround(dx + (bx0 - sx) * kx));
    const int x1 = static_cast<int>(std::lround(dx + (bx1 - sx) * kx));
    const int y0 = static_cast<int>(std::lround(dy + (by0 - sy) * ky));
    const int y1 = static_cast<int>(std::lround(dy + (by1 - sy) * ky));
    if (x1 <= x0 || y1 <= y0) return false;
    src = {static_cast<int>(std::lround(bx0)), static_cast<int>(std::lround(by0)),
           std::max(1, static_cast<int>(std::lround(bx1 - bx0))),
           std::max(1, static_cast<int>(std::lround(by1 - by0)))};
    dst = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

VisibleBox FindVisibleBox(const SDL_Surface* rgba, int x, int y, int w, int h) {
    int x0 = x + w, y0 = y + h, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int row = y; row < y + h; ++row) {
        const auto* px = static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch + x * 4;
        for (int col = x; col < x + w; ++col, px += 4) {
            const Uint8 a = px[3];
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

SDL_Surface* LoadRgba(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    DropScaledCopies();
    EachImage([this](Image& img) { FreeImage(img); });
    FreeImage(textSheet_.image);
}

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

void SdlRenderer::DropScaledCopies() {
    for (auto& [k, v] : scaled_)
        SDL_DestroyTexture(v.texture);
    scaled_.clear();
    scaledLru_.clear();
    scaledBytes_ = 0;
}

std::size_t SdlRenderer::heldBytes() {
    std::size_t n = scaledBytes_;
    if (textSheet_.image.texture) n += std::size_t{kTextSheetW} * kTextSheetH * 4;
    EachImage([&n](Image& img) {
        n += Bytes(img.surface);
        if (img.texture) n += static_cast<std::size_t>(img.w) * img.h * 4;
    });
    return n;
}

bool SdlRenderer::Holds(const SpriteAsset* sprite) const {
    if (!sprite->tiles.empty()) return BandsHeld(sprite) > 0;
    auto it = files_.find(sprite->sheet ? sprite->sheet->path : sprite->path);
    return it != files_.end() && it->second.w > 0;
}

std::size_t SdlRenderer::BandsHeld(const SpriteAsset* sprite) const {
    auto it = bands_.find(sprite);
    return it == bands_.end() ? 0 : it->second.decoded.size();
}

void SdlRenderer::FreeImage(Image& img) {
    DropScaledOf(&img);
    if (img.texture) SDL_DestroyTexture(img.texture);
    if (img.surface) SDL_FreeSurface(img.surface);
    img = Image{};
}

void SdlRenderer::DropScaledOf(const void* owner) {
    DropScaledIf([owner](const ScaleKey& k) { return std::get<0>(k) == owner; });
}

void SdlRenderer::DropScaledIf(const std::function<bool(const ScaleKey&)>& drop) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (drop(it->first)) {
            SDL_DestroyTexture(it->second.texture);
            scaledBytes_ -= it->second.bytes;
            scaledLru_.erase(it->second.lru);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::MakeImage(Image& img, SDL_Surface* loaded) {
    if (!loaded) return false;
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) return false;
    img.w = rgba->w;
    img.h = rgba->h;
    if (software_) {
        // Only the software renderer trims and copies opaque images; a GPU draws it all.
        SDL_LockSurface(rgba);
        const VisibleBox box = FindVisibleBox(rgba, 0, 0, rgba->w, rgba->h);
        SDL_UnlockSurface(rgba);
        img.opaque = box.opaque;
        img.boxX = box.x;
        img.boxY = box.y;
        img.boxW = box.w;
        img.boxH = box.h;
        img.surface = rgba;
        return true;
    }
    img.boxW = img.w;
    img.boxH = img.h;
    img.texture = ReadyTexture(SDL_CreateTextureFromSurface(renderer_, rgba));
    SDL_FreeSurface(rgba);
    return img.texture != nullptr;
}

#ifdef __EMSCRIPTEN__
bool SdlRenderer::TakePageImage(const std::string& path, Image& img) {
    int w = 0, h = 0;
    if (!PageImageSize(path.c_str(), &w, &h) || w <= 0 || h <= 0) return false;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return false;
    bool ok = SDL_GL_BindTexture(t, nullptr, nullptr) == 0;
    if (ok) {
        ok = PageImageUpload(path.c_str()) != 0;
        SDL_GL_UnbindTexture(t);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return false;
    }
    img.w = img.boxW = w;
    img.h = img.boxH = h;
    img.texture = ReadyTexture(t);
    return true;
}
#endif

SDL_Texture* SdlRenderer::FullTexture(Image& img) {
    if (!img.texture && img.surface)
        img.texture = ReadyTexture(SDL_CreateTextureFromSurface(renderer_, img.surface));
    return img.texture;
}

SdlRenderer::Image* SdlRenderer::FileImage(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second.w > 0 ? &it->second : nullptr;
    if (!AssetReady(path)) return nullptr;
    Image& img = files_[path];
#ifdef __EMSCRIPTEN__
    if (!software_ && TakePageImage(path, img)) return &img;
#endif
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) Log::Error("cannot load " + path + ": " + IMG_GetError());
    if (!MakeImage(img, s)) img = Image{};
    return img.w > 0 ? &img : nullptr;
}

bool SdlRenderer::SpriteView(const SpriteAsset* sprite, View& v) {
    // A sheet that cannot be read (logged once) leaves its sprites to their own files.
    if (Image* img = sprite->sheet ? FileImage(sprite->sheet->path) : nullptr) {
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
             true};
        return true;
    }
    Image* img = FileImage(sprite->path);
    if (!img) return false;
    v = {img, 0, 0, img->w, img->h, img->boxX, img->boxY, img->boxW, img->boxH, img->opaque};
    return true;
}

SdlRenderer::View SdlRenderer::Standalone(const SpriteAsset* sprite, const View& inSheet) {
    Image& img = standalone_[sprite];
    if (!img.surface && inSheet.img->surface) {
        // The sprite alone at its own size, as its own file would have it.
        img.surface =
            SDL_CreateRGBSurfaceWithFormat(0, inSheet.w, inSheet.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (img.surface) {
            SDL_FillRect(img.surface, nullptr, 0);
            SDL_Rect from{inSheet.boxX + inSheet.offX, inSheet.boxY + inSheet.offY, inSheet.boxW,
                          inSheet.boxH};
            SDL_Rect to{inSheet.boxX, inSheet.boxY, inSheet.boxW, inSheet.boxH};
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetSurfaceBlendMode(inSheet.img->surface, &mode);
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
    if (!software_ && s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        s = nullptr;
        if (rgba && PlaceText(slot.first, rgba))
            SDL_FreeSurface(rgba);
        else
            s = rgba;  // too big for the sheet: a texture of its own
    }
    if (slot.first.textX < 0 && !MakeImage(slot.first, s)) slot.first = Image{};
    Image* result = slot.first.w > 0 ? &slot.first : nullptr;
    while (text_.size() > kMaxTextImages) {
        auto old = text_.find(textLru_.back());
        if (&old->second.first == result) break;
        FreeImage(old->second.first);
        text_.erase(old);
        textLru_.pop_back();
    }
    return result;
}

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
    sheet.x += w;
    sheet.shelf = std::max(sheet.shelf, h);
    return true;
}

SDL_Texture* SdlRenderer::Scaled(const void* owner, const SDL_Rect& src, int dstW, int dstH,
                                 int band, const std::function<SDL_Surface*()>& make) {
    const ScaleKey key{owner, src.x, src.y, src.w, src.h, dstW, dstH, band};
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        scaledLru_.splice(scaledLru_.begin(), scaledLru_, it->second.lru);
        return it->second.texture;
    }
    SDL_Surface* out = make();
    if (!out) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, out);
    const std::size_t bytes = static_cast<std::size_t>(out->w) * out->h * 4;
    SDL_FreeSurface(out);
    if (!tex) return nullptr;
    scaledLru_.push_front(key);
    scaled_[key] = {tex, bytes, scaledLru_.begin()};
    scaledBytes_ += bytes;
    while (scaledBytes_ > kMaxScaledBytes && scaledLru_.size() > 1) {
        auto old = scaled_.find(scaledLru_.back());
        SDL_DestroyTexture(old->second.texture);
        scaledBytes_ -= old->second.bytes;
        scaled_.erase(old);
        scaledLru_.pop_back();
    }
    return tex;
}

void SdlRenderer::DrawScaledToo(const View& v, const Quad& q, SDL_Color c) {
    SDL_Texture* tex = FullTexture(*v.img);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    float sx = q.sx, sy = q.sy, sw = q.sw, sh = q.sh;
    SDL_FRect dst{q.dx, q.dy, q.dw, q.dh};
    SDL_FPoint centre{q.dw / 2, q.dh / 2};
    if (v.part) {
        // Only the sprite's own rectangle of the image: its box, and for a sheet the ring
        // round it, which shows what filtering at a texture's own edge would.
        const int ring = v.ring ? 1 : 0;
        const float a0 = std::max(sx, static_cast<float>(std::max(0, v.boxX - ring)));
        const float a1 =
            std::min(sx + sw, static_cast<float>(std::min(v.w, v.boxX + v.boxW + ring)));
        const float b0 = std::max(sy, static_cast<float>(std::max(0, v.boxY - ring)));
        const float b1 =
            std::min(sy + sh, static_cast<float>(std::min(v.h, v.boxY + v.boxH + ring)));
        if (a1 <= a0 || b1 <= b0) return;
        const float kx = q.dw / sw, ky = q.dh / sh;
        const float x0 = q.dx + (a0 - sx) * kx;
        const float y0 = q.flip ? q.dy + (sy + sh - b1) * ky : q.dy + (b0 - sy) * ky;
        dst = {x0, y0, (a1 - a0) * kx, (b1 - b0) * ky};
        centre = {q.dx + q.dw / 2 - x0, q.dy + q.dh / 2 - y0};
        sx = a0 + v.offX;
        sy = b0 + v.offY;
        sw = a1 - a0;
        sh = b1 - b0;
    }
    const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                       std::max(1, static_cast<int>(std::lround(sw))),
                       std::max(1, static_cast<int>(std::lround(sh)))};
    if (std::abs(q.angle) < 0.01 && !q.flip)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, q.angle, &centre,
                          q.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderer::DrawSoftware(const View& v, const Quad& q, SDL_Color c,
                               const SpriteAsset* sprite) {
    if (std::abs(q.angle) >= 0.01 || q.flip || !v.img->surface)
        return DrawScaledToo(v.part && sprite ? Standalone(sprite, v) : v, q, c);
    SDL_Rect src, dst;
    if (!TrimToBox(q.sx, q.sy, q.sw, q.sh, q.dx, q.dy, q.dw, q.dh, v.boxX, v.boxY, v.boxW, v.boxH,
                   src, dst))
        return;
    const SDL_Rect inImage{src.x + v.offX, src.y + v.offY, src.w, src.h};
    SDL_Texture* tex = nullptr;
    SDL_Rect from{0, 0, dst.w, dst.h};
    if (src.w == dst.w && src.h == dst.h) {
        tex = FullTexture(*v.img);
        from = inImage;
    } else {
        SDL_Surface* pixels = v.img->surface;
        tex = Scaled(v.img, inImage, dst.w, dst.h, 0, [&]() -> SDL_Surface* {
            SDL_Surface* out =
                SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (!out) return nullptr;
            SDL_Rect part = inImage;
            if (SDL_SoftStretchLinear(pixels, &part, out, nullptr) != 0)
                SDL_BlitScaled(pixels, &part, out, nullptr);
            return out;
        });
    }
    if (!tex) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    const bool plainCopy = v.opaque && c.a == 255;
    SDL_SetTextureBlendMode(tex, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, tex, &from, &dst);
}

SdlRenderer::Image* SdlRenderer::Band(const SpriteAsset* sprite, std::size_t index) {
    Bands& b = bands_[sprite];
    b.wanted.insert(index);
    auto it = b.decoded.find(index);
    if (it != b.decoded.end()) return it->second.w > 0 ? &it->second : nullptr;
    const std::string& path = sprite->tiles[index].path;
    if (!AssetReady(path)) return nullptr;
    Image& img = b.decoded[index];
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) Log::Error("cannot load " + path + ": " + IMG_GetError());
    if (!MakeImage(img, s)) img = Image{};
    return img.w > 0 ? &img : nullptr;
}

void SdlRenderer::DrawBands(const SpriteAsset* sprite, const Quad& q, SDL_Color c,
                            const SDL_Rect& view) {
    const std::vector<SpriteTile>& tiles = sprite->tiles;
    auto tileOf = [&tiles](int row) {
        std::size_t k = 0;
        while (k + 1 < tiles.size() && row >= tiles[k].y + tiles[k].height)
            ++k;
        return k;
    };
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
            if (plain) {
                const float y0 = q.dy + (b0 - q.sy) * ky, y1 = q.dy + (b1 - q.sy) * ky;
                if (y1 <= view.y || y0 >= view.y + view.h) continue;
            }
            want(t.y, t.y + t.height - 1);
            Image* img = Band(sprite, k);
            if (!img) continue;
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
    const int vis0 = std::max(dst.y, view.y), vis1 = std::min(dst.y + dst.h, view.y + view.h);
    const int draw0 = std::max(dst.y, drawn.y), draw1 = std::min(dst.y + dst.h, drawn.y + drawn.h);
    if (vis1 <= vis0) return;
    const bool plainCopy = sprite->opaque && c.a == 255;
    auto put = [&](SDL_Texture* tex, const SDL_Rect& from, const SDL_Rect& to) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, tex, &from, &to);
    };
    if (src.w == dst.w && src.h == dst.h) {
        want(src.y + (vis0 - dst.y), src.y + (vis1 - dst.y) - 1);
        for (int row = src.y + std::max(0, draw0 - dst.y); row < src.y + (draw1 - dst.y);) {
            const std::size_t k = tileOf(row);
            const SpriteTile& t = tiles[k];
            const int n = std::min(t.y + t.height, src.y + (draw1 - dst.y)) - row;
            Image* img = Band(sprite, k);
            if (SDL_Texture* tex = img ? FullTexture(*img) : nullptr)
                put(tex, {src.x, row - t.y + t.above, src.w, n},
                    {dst.x, dst.y + (row - src.y), dst.w, n});
            row += n;
        }
        return;
    }
    int first = 0, last = 0;
    StretchSourceRows(src.h, dst.h, vis0 - dst.y, vis1 - vis0, first, last);
    want(src.y + first, src.y + last);
    if (draw1 <= draw0) return;
    const Uint8* missing = nullptr;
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
    for (int r0 = (draw0 - dst.y) / kScaledBandRows * kScaledBandRows; r0 < draw1 - dst.y;
         r0 += kScaledBandRows) {
        const int rows = std::min(kScaledBandRows, dst.h - r0);
        bands_[sprite].scaledDrawn.insert(1 + r0 / kScaledBandRows);
        SDL_Texture* tex =
            Scaled(sprite, src, dst.w, dst.h, 1 + r0 / kScaledBandRows, [&]() -> SDL_Surface* {
                SDL_Surface* out =
                    SDL_CreateRGBSurfaceWithFormat(0, dst.w, rows, 32, SDL_PIXELFORMAT_RGBA32);
                if (!out) return nullptr;
                StretchLinearRows(row, src.w, src.h, static_cast<Uint8*>(out->pixels), out->pitch,
                                  dst.w, dst.h, r0, rows);
                return out;
            });
        if (tex) put(tex, {0, 0, dst.w, rows}, {dst.x, dst.y + r0, dst.w, rows});
    }
}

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
            DropScaledIf([owner, &drawn](const ScaleKey& k) {
                return std::get<0>(k) == owner && !drawn.count(std::get<7>(k));
            });
        }
        b.wanted.clear();
        b.scaledDrawn.clear();
        b.drawn = false;
    }
}

void SdlRenderer::Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) {
    lastAreas_.clear();
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                           ToByte(clearColor.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    DrawCommands(commands, screenW, screenH, nullptr);
    SettleBands();
}

void SdlRenderer::RenderAreas(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                              const std::vector<PixelRect>& areas) {
    lastAreas_ = areas;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                           ToByte(clearColor.b), 255);
    for (const PixelRect& a : areas) {
        const SDL_Rect r{a.x, a.y, a.w, a.h};
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_RenderFillRect(renderer_, &r);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const PixelRect& a : areas)
        DrawCommands(commands, screenW, screenH, &a);
    SettleBands();
}

void SdlRenderer::DrawCommands(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                               const PixelRect* area) {
    const float s = static_cast<float>(screenW) / UIRoot::kManualWidth;
    const float cx = screenW / 2.f, cy = screenH / 2.f;
    auto toPx = [&](Vec2 p) { return SDL_FPoint{cx + p.x * s, cy - p.y * s}; };
    const SDL_Rect screen{0, 0, screenW, screenH};
    const SDL_Rect whole = area ? SDL_Rect{area->x, area->y, area->w, area->h} : screen;
    const SDL_Rect* clipNow = nullptr;
    SDL_Rect clipRect{};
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
    if (area) clipTo(&whole);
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
            else if (!cmd.sprite || !SpriteView(cmd.sprite, v))
                continue;
        }
        SDL_Rect view = screen;
        if (cmd.clipped) {
            SDL_Rect r{static_cast<int>(std::floor(cx + cmd.clip.left * s)),
                       static_cast<int>(std::floor(cy - cmd.clip.top * s)),
                       static_cast<int>(std::ceil(cmd.clip.width() * s)),
                       static_cast<int>(std::ceil(cmd.clip.height() * s))};
            SDL_IntersectRect(&r, &screen, &view);
            if (area && !SDL_IntersectRect(&r, &whole, &r)) continue;
            clipTo(&r);
        } else {
            clipTo(area ? &whole : nullptr);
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
            if (w < 0.01f || h < 0.01f) continue;
            const float mx = (bl.x + tr.x) / 2, my = (bl.y + tr.y) / 2;
            // A mirrored quad (negative scale) shows its corners the other way round.
            const float cross = (br.x - bl.x) * (tl.y - bl.y) - (br.y - bl.y) * (tl.x - bl.x);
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
            if (bands)
                DrawBands(cmd.sprite, q, c, view);
            else if (software_)
                DrawSoftware(v, q, c, cmd.sprite);
            else
                DrawScaledToo(v, q, c);
        }
    }
    clipTo(nullptr);
}

void SdlRenderer::ReleaseSprites(const std::set<const SpriteAsset*>& gone,
                                 const std::set<const SpriteAsset*>& live) {
    std::set<std::string> keep;
    for (const SpriteAsset* s : live)
        keep.insert(s->sheet ? s->sheet->path : s->path);
    for (const SpriteAsset* s : gone) {
        if (live.count(s)) continue;
        const std::string& file = s->sheet ? s->sheet->path : s->path;
        if (!keep.count(file))
            if (auto it = files_.find(file); it != files_.end()) {
                FreeImage(it->second);
                files_.erase(it);
            }
        if (auto it = standalone_.find(s); it != standalone_.end()) {
            FreeImage(it->second);
            standalone_.erase(it);
        }
        if (auto it = bands_.find(s); it != bands_.end()) {
            for (auto& [k, img] : it->second.decoded)
                FreeImage(img);
            bands_.erase(it);
            DropScaledOf(s);
        }
    }
}

void SdlRenderer::Rebind(SDL_Renderer* renderer) {
    DropScaledCopies();
    EachImage([](Image& img) {
        if (img.texture) SDL_DestroyTexture(img.texture);
        img.texture = nullptr;
    });
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    Create(width, height);
}
SoftwareCanvas::~SoftwareCanvas() {
    Release();
}

void SoftwareCanvas::Create(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error(std::string("cannot create a drawing surface: ") + SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
}

void SoftwareCanvas::Release() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = nullptr;
}

void SoftwareCanvas::EnsureSize(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return;
    Release();
    Create(width, height);
}

bool SoftwareCanvas::SavePng(const std::string& path) const {
    return surface_ && SavePngFile(surface_, path);
}

bool SavePngFile(SDL_Surface* surface, const std::string& path) {
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    bool ok = out && IMG_SavePNG_RW(surface, out, 0) == 0;
    if (out && SDL_RWclose(out) != 0) ok = false;
    if (!ok) Log::Error("cannot write " + path + ": " + SDL_GetError());
    return ok;
}

}  // namespace engine
