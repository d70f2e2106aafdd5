#pragma once
// Turns the scene's widgets into an ordered list of textured triangles in design space,
// which a Renderer draws. Order: panels by sorting order, starting render queue, depth and
// creation; inside a panel, widgets by depth, then creation.
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine {

class Engine;
class Font;
struct SpriteAsset;

using DrawKey = std::tuple<int, int, int, std::uint64_t, int, std::uint64_t>;
DrawKey DrawOrderKey(const Widget& w);

// One textured quad: corners in design units (bottom-left, bottom-right, top-right,
// top-left) and the part of the image it shows, from its top-left (u0, v0) to its
// bottom-right (u1, v1), 0..1 with v running down the image.
struct DrawQuad {
    Vec2 corner[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct DrawCommand {
    const SpriteAsset* sprite = nullptr;
    // Text: drawn from `font` at `pixelSize` (already scaled to the screen).
    Font* font = nullptr;
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    Color color;
    std::vector<DrawQuad> quads;
    bool clipped = false;
    Rect clip;  // design units
};

// Whether two commands put the same pixels on the screen.
bool SameDrawing(const DrawCommand& a, const DrawCommand& b);
bool SameDrawing(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b);

// A rectangle of screen pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The screen pixels a command can touch (its quads' bounds within its clip), a little
// generous for filtering; empty (w 0) when it touches none.
PixelRect Footprint(const DrawCommand& cmd, int screenW, int screenH);

// Where the picture of `after` can differ from that of `before`: the footprints of the
// commands that appear, vanish or change their place in the drawing order. A few merged
// rectangles; one covering the screen when most of it changed; none when nothing did.
std::vector<PixelRect> ChangedAreas(const std::vector<DrawCommand>& before,
                                    const std::vector<DrawCommand>& after, int screenW,
                                    int screenH);

// What a picture costs the renderer, counted as a GPU draws it: one draw call a quad, and a
// texture bind wherever a quad draws from another texture than the quad before it. A sheet
// is one texture for all its sprites, every text comes from the one text sheet, and each
// band of a banded picture is a texture.
struct DrawCost {
    int drawCalls = 0;
    int textureBinds = 0;
};
DrawCost CountDrawCost(const std::vector<DrawCommand>& commands);

class Renderer {
  public:
    virtual ~Renderer() = default;
    // screenW x screenH pixels; design units map at screenW / 800 pixels each.
    virtual void Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) = 0;
    // True when the picture drawn last stays on the target until the next call, so that a
    // frame can redraw only what changed.
    virtual bool KeepsPicture() const { return false; }
    // Draws `commands` only inside `areas`, over the picture of the previous call.
    virtual void RenderAreas(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                             const std::vector<PixelRect>& /*areas*/) {
        Render(commands, screenW, screenH);
    }
    // The sprites of `gone` lost their last widget (their page or pop-up was destroyed):
    // their pixels can go, unless a sprite of `live` draws from the same file.
    virtual void ReleaseSprites(const std::set<const SpriteAsset*>& /*gone*/,
                                const std::set<const SpriteAsset*>& /*live*/) {}
};

// Every visible widget of the scene, in draw order.
std::vector<Widget*> CollectWidgets(const Engine& engine);
std::vector<DrawCommand> BuildDrawList(const Engine& engine);
// The same into `out`, whose commands (and their memory) are reused.
void BuildDrawList(const Engine& engine, std::vector<DrawCommand>& out);
void RenderScene(Engine& engine, Renderer& renderer);

}  // namespace engine
