// Item bounds and the merging of damaged rectangles.
#include "platform/ui/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/FontMetrics.h"

namespace Engine {
namespace {

constexpr float kRoundingMargin = 1.0f;
constexpr float kGlyphOverhang = 0.5f;  // of the font size, above and below the block of lines

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Empty (zero size) when they do not meet.
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float AreaOf(const Rect& r) { return r.width * r.height; }

Rect Widened(const Rect& r, float dx, float dy) { return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy}; }

Rect Turned(const Rect& r, Vec2 pivot, float degrees) {
    const float rad = degrees * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vec2 p :
         {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}}) {
        const float dx = p.x - pivot.x, dy = p.y - pivot.y;
        const float x = pivot.x + dx * c - dy * s, y = pivot.y + dx * s + dy * c;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a text's glyphs fall, as the drivers place the rendered block (every line, one line height
// each) in its rect, with room for accents and descenders past the line box. The block may be taller
// than the rect: a large font in a small box.
Rect GlyphBounds(const DrawItem& item) {
    const float lines = 1.0f + static_cast<float>(std::count(item.text.begin(), item.text.end(), '\n'));
    const float height = lines * FontMetrics::Current().LineHeight(item.fontSize, item.font);
    const float top = item.dest.y + item.dest.height - (item.dest.height - height) * TextVerticalPlace(item.alignment);
    const float margin = kGlyphOverhang * item.fontSize;
    return {item.dest.x, top - height - margin, item.dest.width, height + 2 * margin};
}

}  // namespace

Rect DrawBounds(const DrawItem& item, Vec2 screen) {
    Rect r = item.kind == DrawKind::Text ? Union(item.dest, GlyphBounds(item)) : item.dest;
    if (item.rotation != 0) r = Turned(r, item.pivot, item.rotation);
    if (item.kind == DrawKind::Text) r = {0, r.y, screen.x, r.height};  // a line may run past its rect sideways
    r = Widened(r, kRoundingMargin, kRoundingMargin);
    return item.clipped ? Intersection(r, Widened(item.clip, kRoundingMargin, kRoundingMargin)) : r;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

void Damage::Add(const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    Rect merged = r;
    // Whatever the new rect touches becomes one rect with it, until nothing more touches.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < _count; ++i) {
            if (!Overlaps(_rects[i], merged)) continue;
            merged = Union(_rects[i], merged);
            _rects[i] = _rects[--_count];
            grew = true;
            break;
        }
    }
    if (_count < kMaxRects) {
        _rects[_count++] = merged;
        return;
    }
    std::size_t best = 0;
    float bestGrowth = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < _count; ++i) {
        const float growth = AreaOf(Union(_rects[i], merged)) - AreaOf(_rects[i]);
        if (growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    const Rect grown = Union(_rects[best], merged);
    _rects[best] = _rects[--_count];
    Add(grown);  // it may touch others now
}

float Damage::Area() const {
    float area = 0;
    for (std::size_t i = 0; i < _count; ++i) area += AreaOf(_rects[i]);
    return area;
}

}  // namespace Engine
