#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
constexpr std::size_t kMaxTextImages = 512;
// Scaled copies kept for the software renderer: a table and its dialogs fit many times.
constexpr std::size_t kMaxScaledBytes = 96u << 20;
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, v] : scaled_)
        SDL_DestroyTexture(v.texture);
    for (auto& [s, img] : sprites_)
        FreeImage(img);
    for (auto& [k, v] : text_)
        FreeImage(v.first);
}

void SdlRenderer::FreeImage(Image& img) {
    DropScaledOf(&img);
    if (img.texture) SDL_DestroyTexture(img.texture);
    if (img.surface) SDL_FreeSurface(img.surface);
    img = Image{};
}

void SdlRenderer::DropScaledOf(const Image* img) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (std::get<0>(it->first) == img) {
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    img.w = rgba->w;
    img.h = rgba->h;
    // The bounding box of every pixel with some opacity, and whether all are opaque.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8 a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(rgba);
    img.opaque = opaque;
    if (x1 >= x0) {
        img.boxX = x0;
        img.boxY = y0;
        img.boxW = x1 - x0 + 1;
        img.boxH = y1 - y0 + 1;
    }
    if (software_) {
        img.surface = rgba;
    } else {
        img.texture = SDL_CreateTextureFromSurface(renderer_, rgba);
        SDL_FreeSurface(rgba);
        if (!img.texture) return false;
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
    }
    return true;
}

SDL_Texture* SdlRenderer::FullTexture(Image& img) {
    if (!img.texture && img.surface) {
        img.texture = SDL_CreateTextureFromSurface(renderer_, img.surface);
        if (img.texture) {
            SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
        }
    }
    return img.texture;
}

SdlRenderer::Image* SdlRenderer::SpriteImage(const SpriteAsset* sprite) {
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) return it->second.w > 0 ? &it->second : nullptr;
    Image& img = sprites_[sprite];
    SDL_Surface* s = IMG_Load(sprite->path.c_str());
    if (!s) Log::Error("cannot load " + sprite->path + ": " + IMG_GetError());
    if (!MakeImage(img, s)) img = Image{};
    return img.w > 0 ? &img : nullptr;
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
    if (!MakeImage(slot.first, s)) slot.first = Image{};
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

void SdlRenderer::DrawScaledToo(Image& img, const Quad& q, SDL_Color c) {
    SDL_Texture* tex = FullTexture(img);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    const SDL_Rect src{static_cast<int>(std::lround(q.sx)), static_cast<int>(std::lround(q.sy)),
                       std::max(1, static_cast<int>(std::lround(q.sw))),
                       std::max(1, static_cast<int>(std::lround(q.sh)))};
    const SDL_FRect dst{q.dx, q.dy, q.dw, q.dh};
    if (std::abs(q.angle) < 0.01 && !q.flip)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, q.angle, nullptr,
                          q.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderer::DrawSoftware(Image& img, const Quad& q, SDL_Color c) {
    if (std::abs(q.angle) >= 0.01 || q.flip || !img.surface) return DrawScaledToo(img, q, c);
    // Trim the source to its visible box, and the destination with it.
    const float bx0 = std::max(q.sx, static_cast<float>(img.boxX));
    const float by0 = std::max(q.sy, static_cast<float>(img.boxY));
    const float bx1 = std::min(q.sx + q.sw, static_cast<float>(img.boxX + img.boxW));
    const float by1 = std::min(q.sy + q.sh, static_cast<float>(img.boxY + img.boxH));
    if (bx1 <= bx0 || by1 <= by0) return;
    const float kx = q.dw / q.sw, ky = q.dh / q.sh;
    const int x0 = static_cast<int>(std::lround(q.dx + (bx0 - q.sx) * kx));
    const int x1 = static_cast<int>(std::lround(q.dx + (bx1 - q.sx) * kx));
    const int y0 = static_cast<int>(std::lround(q.dy + (by0 - q.sy) * ky));
    const int y1 = static_cast<int>(std::lround(q.dy + (by1 - q.sy) * ky));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect src{static_cast<int>(std::lround(bx0)), static_cast<int>(std::lround(by0)),
                       std::max(1, static_cast<int>(std::lround(bx1 - bx0))),
                       std::max(1, static_cast<int>(std::lround(by1 - by0)))};
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_Texture* tex = nullptr;
    if (src.w == dst.w && src.h == dst.h) {
        tex = FullTexture(img);
    } else {
        const ScaleKey key{&img, src.x, src.y, src.w, src.h, dst.w, dst.h};
        auto it = scaled_.find(key);
        if (it != scaled_.end()) {
            scaledLru_.splice(scaledLru_.begin(), scaledLru_, it->second.lru);
            tex = it->second.texture;
        } else {
            SDL_Surface* out =
                SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (!out) return;
            SDL_Rect from = src;
            if (SDL_SoftStretchLinear(img.surface, &from, out, nullptr) != 0)
                SDL_BlitScaled(img.surface, &from, out, nullptr);
            tex = SDL_CreateTextureFromSurface(renderer_, out);
            SDL_FreeSurface(out);
            if (!tex) return;
            const std::size_t bytes = static_cast<std::size_t>(dst.w) * dst.h * 4;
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
        }
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    if (!tex) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    const bool plainCopy = img.opaque && c.a == 255;
    SDL_SetTextureBlendMode(tex, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect from = src.w == dst.w && src.h == dst.h ? src : SDL_Rect{0, 0, dst.w, dst.h};
    SDL_RenderCopy(renderer_, tex, &from, &dst);
}

void SdlRenderer::Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) {
    lastAreas_.clear();
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                           ToByte(clearColor.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    DrawCommands(commands, screenW, screenH, nullptr);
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
}

void SdlRenderer::DrawCommands(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                               const PixelRect* area) {
    const float s = static_cast<float>(screenW) / UIRoot::kManualWidth;
    const float cx = screenW / 2.f, cy = screenH / 2.f;
    auto toPx = [&](Vec2 p) { return SDL_FPoint{cx + p.x * s, cy - p.y * s}; };
    const SDL_Rect whole =
        area ? SDL_Rect{area->x, area->y, area->w, area->h} : SDL_Rect{0, 0, screenW, screenH};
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
        Image* img = cmd.sprite ? SpriteImage(cmd.sprite) : cmd.font ? TextImage(cmd) : nullptr;
        if (!img) continue;
        if (cmd.clipped) {
            SDL_Rect r{static_cast<int>(std::floor(cx + cmd.clip.left * s)),
                       static_cast<int>(std::floor(cy - cmd.clip.top * s)),
                       static_cast<int>(std::ceil(cmd.clip.width() * s)),
                       static_cast<int>(std::ceil(cmd.clip.height() * s))};
            if (area && !SDL_IntersectRect(&r, &whole, &r)) continue;
            clipTo(&r);
        } else {
            clipTo(area ? &whole : nullptr);
        }
        const SDL_Color c{ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b),
                          ToByte(cmd.color.a)};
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
            Quad q{dq.u0 * img->w,
                   dq.v0 * img->h,
                   (dq.u1 - dq.u0) * img->w,
                   (dq.v1 - dq.v0) * img->h,
                   mx - w / 2,
                   my - h / 2,
                   w,
                   h,
                   std::atan2(br.y - bl.y, br.x - bl.x) * 180.0 / 3.14159265358979,
                   cross > 0};
            if (q.sw <= 0 || q.sh <= 0) continue;
            if (software_)
                DrawSoftware(*img, q, c);
            else
                DrawScaledToo(*img, q, c);
        }
    }
    clipTo(nullptr);
}

void SdlRenderer::DropTextures(Image& img) {
    DropScaledOf(&img);
    if (img.texture) SDL_DestroyTexture(img.texture);
    img.texture = nullptr;
}

void SdlRenderer::Rebind(SDL_Renderer* renderer) {
    for (auto& [s, img] : sprites_)
        DropTextures(img);
    for (auto& [k, v] : text_)
        DropTextures(v.first);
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
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
