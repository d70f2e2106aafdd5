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
constexpr std::size_t kMaxTextTextures = 512;
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [s, t] : sprites_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [k, v] : text_)
        if (v.first) SDL_DestroyTexture(v.first);
}

SDL_Texture* SdlRenderer::SpriteTexture(const SpriteAsset* sprite) {
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(renderer_, sprite->path.c_str());
    if (!t)
        Log::Error("cannot load " + sprite->path + ": " + IMG_GetError());
    else {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    sprites_[sprite] = t;
    return t;
}

SDL_Texture* SdlRenderer::TextTexture(const DrawCommand& cmd) {
    TextKey key{cmd.font, cmd.pixelSize, cmd.bold, cmd.text};
    auto it = text_.find(key);
    if (it != text_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second.second);
        return it->second.first;
    }
    TTF_Font* face = cmd.font->At(cmd.pixelSize, cmd.bold);
    SDL_Texture* tex = nullptr;
    if (face) {
        // White glyphs: the command's colour tints them.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(face, cmd.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            tex = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    }
    textLru_.push_front(key);
    text_[key] = {tex, textLru_.begin()};
    while (text_.size() > kMaxTextTextures) {
        auto old = text_.find(textLru_.back());
        if (old->second.first) SDL_DestroyTexture(old->second.first);
        text_.erase(old);
        textLru_.pop_back();
    }
    return tex;
}

void SdlRenderer::Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) {
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                           ToByte(clearColor.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    const float s = static_cast<float>(screenW) / UIRoot::kManualWidth;
    const float cx = screenW / 2.f, cy = screenH / 2.f;
    auto toPx = [&](Vec2 p) { return SDL_FPoint{cx + p.x * s, cy - p.y * s}; };
    bool clipping = false;
    for (const DrawCommand& cmd : commands) {
        SDL_Texture* tex = cmd.sprite ? SpriteTexture(cmd.sprite)
                           : cmd.font ? TextTexture(cmd)
                                      : nullptr;
        if (!tex) continue;
        if (cmd.clipped) {
            const SDL_Rect r{static_cast<int>(std::floor(cx + cmd.clip.left * s)),
                             static_cast<int>(std::floor(cy - cmd.clip.top * s)),
                             static_cast<int>(std::ceil(cmd.clip.width() * s)),
                             static_cast<int>(std::ceil(cmd.clip.height() * s))};
            SDL_RenderSetClipRect(renderer_, &r);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        SDL_SetTextureColorMod(tex, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b));
        SDL_SetTextureAlphaMod(tex, ToByte(cmd.color.a));
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        for (const DrawQuad& q : cmd.quads) {
            // Quads are rectangles, possibly turned and mirrored: drawn as a copy of the
            // texture rectangle, which both renderers blit far faster than free geometry.
            const SDL_FPoint bl = toPx(q.corner[0]), br = toPx(q.corner[1]), tl = toPx(q.corner[3]);
            const float w = std::hypot(br.x - bl.x, br.y - bl.y);
            const float h = std::hypot(tl.x - bl.x, tl.y - bl.y);
            if (w < 0.01f || h < 0.01f) continue;
            const double angle = std::atan2(br.y - bl.y, br.x - bl.x) * 180.0 / 3.14159265358979;
            // The rectangle's centre, and its unturned placement around it.
            const SDL_FPoint tr = toPx(q.corner[2]);
            const float mx = (bl.x + tr.x) / 2, my = (bl.y + tr.y) / 2;
            const SDL_FRect dst{mx - w / 2, my - h / 2, w, h};
            const SDL_Rect src{static_cast<int>(std::lround(q.u0 * tw)),
                               static_cast<int>(std::lround(q.v0 * th)),
                               std::max(1, static_cast<int>(std::lround((q.u1 - q.u0) * tw))),
                               std::max(1, static_cast<int>(std::lround((q.v1 - q.v0) * th)))};
            // A mirrored quad (negative scale) shows its corners the other way round.
            const float cross = (br.x - bl.x) * (tl.y - bl.y) - (br.y - bl.y) * (tl.x - bl.x);
            const SDL_RendererFlip flip = cross > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            if (std::abs(angle) < 0.01 && flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer_, tex, &src, &dst);
            else
                SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, flip);
        }
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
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
