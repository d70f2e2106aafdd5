/*
 * Works out where widgets lie around their pivot, how a sprite fits its box, and how a label's
 * text breaks into placed lines. Label setters only mark the layout dirty; the first getter that
 * needs it runs Relayout, which breaks, shrinks or clamps the text, settles the size and then
 * aligns the lines. Size queries go through the same step, because some overflow modes take the
 * size from the text.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/resources/Resources.h"
#include "engine/ui/Panel.h"

namespace engine {

// The pivot as a fraction of the widget's size, measured from its bottom-left corner.
Vec2 PivotOffset(Pivot p) {
    switch (p) {
        case Pivot::TopLeft:
            return {0, 1};
        case Pivot::Top:
            return {0.5f, 1};
        case Pivot::TopRight:
            return {1, 1};
        case Pivot::Left:
            return {0, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1, 0.5f};
        case Pivot::BottomLeft:
            return {0, 0};
        case Pivot::Bottom:
            return {0.5f, 0};
        case Pivot::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enum, which is treated as centred.
    return {0.5f, 0.5f};
}

Rect Widget::LocalRect() const {
    const Vec2 po = PivotOffset(pivot);
    const float w = width(), h = height();
    // The pivot is the local origin: a 100 x 40 widget with a top-left pivot spans x 0 to 100 and
    // y -40 to 0.
    const float l = -po.x * w, b = -po.y * h;
    return {l, b, l + w, b + h};
}

Panel* Widget::FindPanel() const {
    // The search begins at the widget's own object, and the nearest panel wins.
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* p = o->GetComponent<Panel>()) return p;
    return nullptr;
}

void SpriteWidget::MakePixelPerfect() {
    if (sprite)
        SetSize(sprite->width, sprite->height);
    else
        SetSize(2, 2);
}

// Fits the sprite's proportions inside the widget's rectangle, centred. A 200 x 100 sprite in a
// 100 x 100 box has aspect 2 and is drawn 100 x 50. The guards on height avoid dividing by zero.
Rect SpriteWidget::DrawnRect() const {
    const Rect r = LocalRect();
    if (!keepAspect || !sprite || sprite->height <= 0 || r.height() <= 0) return r;
    const float aspect = sprite->width / sprite->height;
    const Vec2 c = r.center();
    const float w = std::min(r.width(), r.height() * aspect);
    const float h = w / aspect;
    return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

std::string SpriteWidget::spriteName() const {
    return sprite ? sprite->name : std::string();
}

void Label::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
}

void Label::SetFontSize(int s) {
    if (s == fontSize_) return;
    // Sizes below 1 are stored as 1.
    fontSize_ = std::max(1, s);
    dirty_ = true;
}

void Label::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    dirty_ = true;
}

void Label::SetOverflow(Overflow o) {
    overflow_ = o;
    dirty_ = true;
}

void Label::SetSize(float w, float h) {
    // The new box affects wrapping, shrinking and clamping, so the text has to be laid out again.
    Widget::SetSize(w, h);
    dirty_ = true;
}

Label::Alignment Label::EffectiveAlignment() const {
    if (alignment != Alignment::Automatic) return alignment;
    const float px = PivotOffset(pivot).x;
    // Automatic alignment follows the pivot's side: x is 0, 0.5 or 1, so the thresholds just
    // separate the three cases.
    return px < 0.25f ? Alignment::Left : px > 0.75f ? Alignment::Right : Alignment::Center;
}

const std::vector<Label::Line>& Label::Lines() {
    if (dirty_) Relayout();
    return lines_;
}

float Label::width() const {
    // Layout may change the width, so it has to be current before the field is read; the cast lets
    // a const getter bring it up to date.
    const_cast<Label*>(this)->Lines();
    return width_;
}

float Label::height() const {
    const_cast<Label*>(this)->Lines();
    return height_;
}

int Label::EffectiveFontSize() {
    Lines();
    return renderSize_;
}

float Label::LineHeight() {
    if (dirty_) Relayout();
    return lineHeight_;
}

Rect Label::TextRect() {
    const Rect r = LocalRect();
    const auto& lines = Lines();
    // With no visible text the result stays this empty rectangle at the top-left corner.
    Rect out{r.left, r.top, r.left, r.top};
    bool any = false;
    float y = r.top;
    for (const auto& line : lines) {
        y -= lineHeight_;
        // An empty line still takes up its height but doesn't stretch the bounds.
        if (line.text.empty()) continue;
        const Rect l{r.left + line.x, y, r.left + line.x + line.width, y + lineHeight_};
        out = any ? Rect{std::min(out.left, l.left), std::min(out.bottom, l.bottom),
                         std::max(out.right, l.right), std::max(out.top, l.top)}
                  : l;
        any = true;
    }
    return out;
}

namespace {
float MeasureWidth(Font* font, const std::string& s, int size, bool bold) {
    // Without a font each byte counts as half the size: 4 bytes at size 20 measure 40.
    if (!font) return static_cast<float>(s.size()) * size * 0.5f;
    int w = 0, h = 0;
    font->Measure(s, size, bold, w, h);
    return static_cast<float>(w);
}

// Splits on line breaks, and wraps at spaces to `maxWidth` when it is positive.
std::vector<std::string> BreakLines(Font* font, const std::string& text, int size, bool bold,
                                    float maxWidth) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0 || MeasureWidth(font, para, size, bold) <= maxWidth) {
            out.push_back(para);
        } else {
            std::string line;
            std::size_t pos = 0;
            while (pos <= para.size()) {
                std::size_t sp = para.find(' ', pos);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(pos, sp - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                // A word too wide on its own still gets a line and sticks out, because an empty
                // line is never pushed out to make room.
                if (!line.empty() && MeasureWidth(font, candidate, size, bold) > maxWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                // At the last word sp is the paragraph's length, so this steps past the end and
                // stops the loop.
                pos = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}
}  // namespace

void Label::Relayout() {
    dirty_ = false;
    lineHeight_ = (font ? static_cast<float>(font->LineHeight(fontSize_, bold_))
                        : static_cast<float>(fontSize_)) +
                  spacingY;
    int size = fontSize_;
    const bool wraps = overflow_ != Overflow::ResizeFreely;
    // A limit of 0 turns wrapping off, leaving only the text's own line breaks.
    std::vector<std::string> raw = BreakLines(font, text_, size, bold_, wraps ? width_ : 0);
    if (overflow_ == Overflow::ShrinkContent) {
        // Each smaller size is wrapped anew, as more words may fit on a line. Only height is
        // tested, and size 4 is the floor. Without font or spacing, "aaaa bbbb cccc" at size 20 in
        // a 100 x 30 box takes two lines, and shrinks to 15, where they are 30 high. fontSize_
        // keeps the requested size.
        while (size > 4 && (raw.size() * lineHeight_ > height_)) {
            --size;
            lineHeight_ =
                (font ? static_cast<float>(font->LineHeight(size, bold_)) : size) + spacingY;
            raw = BreakLines(font, text_, size, bold_, width_);
        }
    }
    if (overflow_ == Overflow::ClampContent) {
        // Only whole lines count, but at least one stays: a height of 50 with 20-unit lines keeps
        // 2.
        const auto maxLines = static_cast<std::size_t>(std::max(1.f, height_ / lineHeight_));
        if (raw.size() > maxLines) raw.resize(maxLines);
    }
    renderSize_ = size;
    lines_.clear();
    float maxW = 0;
    for (auto& s : raw) {
        Line l;
        l.width = MeasureWidth(font, s, size, bold_);
        l.text = std::move(s);
        maxW = std::max(maxW, l.width);
        lines_.push_back(std::move(l));
    }
    if (overflow_ == Overflow::ResizeFreely) {
        width_ = maxW;
        height_ = lines_.size() * lineHeight_;
    } else if (overflow_ == Overflow::ResizeHeight) {
        height_ = lines_.size() * lineHeight_;
    }
    // Has to follow the resizing above, since offsets depend on the final width: a 60-wide line in
    // a width of 100 starts at 40 when right-aligned and at 20 when centred.
    const Alignment a = EffectiveAlignment();
    for (auto& l : lines_)
        l.x = a == Alignment::Left    ? 0
              : a == Alignment::Right ? width_ - l.width
                                      : (width_ - l.width) * 0.5f;
}

}  // namespace engine
