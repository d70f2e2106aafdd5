#pragma once
// Turns the scene's widgets into an ordered list of textured triangles in design space,
// which a Renderer draws. Order: panels by sorting order, starting render queue, depth and
// creation; inside a panel, widgets by depth, then creation.
#include <cstdint>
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

class Renderer {
  public:
    virtual ~Renderer() = default;
    // screenW x screenH pixels; design units map at screenW / 800 pixels each.
    virtual void Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) = 0;
};

// Every visible widget of the scene, in draw order.
std::vector<Widget*> CollectWidgets(const Engine& engine);
std::vector<DrawCommand> BuildDrawList(const Engine& engine);
void RenderScene(Engine& engine, Renderer& renderer);

}  // namespace engine
