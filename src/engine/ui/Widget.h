#pragma once
// Widgets: anything drawn in the UI. A widget belongs to its nearest ancestor Panel (the
// UI root's base panel at the top); inside a panel widgets draw by depth, then creation.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct SpriteAsset;
class Font;
class Panel;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// (0, 0) bottom-left to (1, 1) top-right.
Vec2 PivotOffset(Pivot p);

struct Rect {
    float left = 0, bottom = 0, right = 0, top = 0;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    Vec2 center() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    }
};

class SpriteWidget;
class Label;

class Widget : public Component {
  public:
    Widget* AsWidget() override { return this; }
    // The kind of widget, for the drawing walk.
    virtual SpriteWidget* AsSprite() { return nullptr; }
    virtual Label* AsLabel() { return nullptr; }
    int depth = 0;
    Color color = Color::White();
    Pivot pivot = Pivot::Center;

    virtual float width() const { return width_; }
    virtual float height() const { return height_; }
    virtual void SetSize(float w, float h) {
        width_ = w;
        height_ = h;
    }
    // The widget's rectangle in its object's local space.
    Rect LocalRect() const;
    // The panel this widget draws in (nearest ancestor, own object included).
    Panel* FindPanel() const;

  protected:
    float width_ = 100, height_ = 100;
};

// Sprite name, as the automation dump reports it; empty when none.
class SpriteWidget : public Widget {
  public:
    SpriteWidget* AsSprite() override { return this; }
    enum class Type { Simple, Sliced };
    const SpriteAsset* sprite = nullptr;
    Type type = Type::Simple;
    // Slice borders in design units: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Draw a simple sprite at its own proportions, as large as fits inside the widget's
    // rectangle and centred in it (the rectangle itself, and its touch area, stay whole).
    bool keepAspect = false;
    // Sizes the widget to the sprite's design size (a missing sprite: 2 x 2).
    void MakePixelPerfect();
    // Where a simple sprite is drawn in the object's local space: the widget's rectangle, or
    // the part of it a keepAspect sprite fills.
    Rect DrawnRect() const;
    std::string spriteName() const;
};

class Label : public Widget {
  public:
    Label* AsLabel() override { return this; }
    enum class Overflow { ResizeFreely, ClampContent, ShrinkContent, ResizeHeight };
    enum class Alignment { Automatic, Left, Center, Right };
    enum class Effect { None, Shadow, Outline };

    Font* font = nullptr;
    Alignment alignment = Alignment::Automatic;
    Effect effect = Effect::None;
    Color effectColor = Color::Black();
    Vec2 effectDistance{1, 1};
    float spacingY = 0;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    Overflow overflow() const { return overflow_; }
    void SetOverflow(Overflow o);
    void SetSize(float w, float h) override;
    // A freely resizing label is as large as its text.
    float width() const override;
    float height() const override;
    // The size the text is drawn at (smaller than fontSize when shrunk to fit).
    int EffectiveFontSize();

    // Laid-out lines (design units): text and x offset from the rect's left edge.
    struct Line {
        std::string text;
        float x = 0, width = 0;
    };
    const std::vector<Line>& Lines();
    float LineHeight();
    Alignment EffectiveAlignment() const;
    // What the text covers in the object's local space (empty at the rectangle's top when
    // there is no text).
    Rect TextRect();

  private:
    void Relayout();
    std::string text_;
    int fontSize_ = 16;
    bool bold_ = false;
    Overflow overflow_ = Overflow::ResizeFreely;
    std::vector<Line> lines_;
    bool dirty_ = true;
    float lineHeight_ = 16;
    int renderSize_ = 16;
};

}  // namespace engine
