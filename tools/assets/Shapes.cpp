// Signed-distance formulas for the generator's shapes.
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Assets {
namespace {

// Builds shapes as functions from a point to a signed distance: negative inside, zero on the edge,
// positive outside. Primitives capture their measurements by value, and combiners take over other
// shapes and wrap them, so a finished shape owns all it needs. Point helpers return vertices for
// polygons. Y grows downward, and angles are given in turns, clockwise from straight up.
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

// Projects `p` onto the segment and clamps to its ends, which makes the ends round. A zero-length
// segment is treated as a point, avoiding a division by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = Sub(p, a);
    const Vec2 ba = Sub(b, a);
    const float lengthSquared = Dot(ba, ba);
    const float h = lengthSquared > 0 ? std::clamp(Dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

}  // namespace

Sdf Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(Sub(p, centre)) - radius; };
}

// Measures to a box shrunk by `radius`, then takes the radius off again, which rounds the corners.
// With half size (10, 14) and radius 3, a point 12 right of the centre has qx 5 and qy -11, giving
// 5 - 3 = 2. The radius must not exceed the smaller half size.
Sdf RoundedBox(Vec2 centre, Vec2 halfSize, float radius) {
    return [=](Vec2 p) {
        const float qx = std::abs(p.x - centre.x) - halfSize.x + radius;
        const float qy = std::abs(p.y - centre.y) - halfSize.y + radius;
        const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

// `width` is the full thickness; the round ends reach half of it beyond both points.
Sdf Capsule(Vec2 from, Vec2 to, float width) {
    return [=](Vec2 p) { return SegmentDistance(p, from, to) - width * 0.5f; };
}

// Needs at least one point, and neighbouring points must differ because each edge's squared length
// is a divisor. Winding may go either way.
Sdf Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) {
        float best = Dot(Sub(p, points[0]), Sub(p, points[0]));
        float sign = 1.0f;
        // `j` trails `i` and starts at the last point, so the closing edge is included without
        // repeating a vertex.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
            const Vec2 e = Sub(points[j], points[i]);
            const Vec2 w = Sub(p, points[i]);
            const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            const Vec2 b = {w.x - e.x * h, w.y - e.y * h};
            best = std::min(best, Dot(b, b));
            // Crossing count decides inside versus outside.
            const bool c1 = p.y >= points[i].y;
            const bool c2 = p.y < points[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        // Squared distances are compared in the loop, so one root is enough.
        return sign * std::sqrt(best);
    };
}

// The first point measured as a segment gives a starting value and lets a single point draw a dot;
// an empty list is not allowed. The path stays open.
Sdf Polyline(std::vector<Vec2> points, float width) {
    return [points = std::move(points), width](Vec2 p) {
        float best = SegmentDistance(p, points[0], points[0]);
        for (std::size_t i = 1; i < points.size(); ++i)
            best = std::min(best, SegmentDistance(p, points[i - 1], points[i]));
        return best - width * 0.5f;
    };
}

// Turn 0 is the top and 0.25 the right: centre (64, 64) with radius 18 gives (82, 64).
Vec2 OnCircle(Vec2 centre, float radius, float turn) {
    const float angle = 2.0f * std::numbers::pi_v<float> * turn;
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

// The unit direction of clockwise travel at that turn: right at 0, down at 0.25.
Vec2 ClockwiseTangent(float turn) {
    const float angle = 2.0f * std::numbers::pi_v<float> * turn;
    return {std::cos(angle), std::sin(angle)};
}

Sdf Arc(Vec2 centre, float radius, float from, float to, float width) {
    const Vec2 start = OnCircle(centre, radius, from);
    const Vec2 end = OnCircle(centre, radius, to);
    return [=](Vec2 p) {
        // Turn of p, clockwise from straight up, measured from `from`.
        float turn = std::atan2(p.x - centre.x, centre.y - p.y) / (2.0f * std::numbers::pi_v<float>);
        turn -= from;
        // Wraps into 0 to 1, so arcs may cross the top. From 0.75 to 1.25, straight up becomes
        // 0.25, within the 0.5 sweep; straight down becomes 0.75, outside it. `to` must exceed
        // `from`.
        turn -= std::floor(turn);
        if (turn <= to - from) return std::abs(Length(Sub(p, centre)) - radius) - width * 0.5f;
        // Beyond the sweep the nearer end point counts, which gives round caps.
        return std::min(Length(Sub(p, start)), Length(Sub(p, end))) - width * 0.5f;
    };
}

// `direction` must have length 1, or both measures scale with it. Tip (122, 64), direction (1, 0),
// length 100 and half width 54 give (122, 64), (22, 118), (22, 10).
std::vector<Vec2> ArrowHead(Vec2 tip, Vec2 direction, float length, float halfWidth) {
    const Vec2 base = {tip.x - direction.x * length, tip.y - direction.y * length};
    const Vec2 side = {-direction.y * halfWidth, direction.x * halfWidth};
    return {tip, {base.x + side.x, base.y + side.y}, {base.x - side.x, base.y - side.y}};
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> result;
    for (int i = 0; i < points * 2; ++i) {
        // Half a point's spacing per step, since outer and inner vertices alternate: five points
        // give ten vertices 36 degrees apart, the first straight up.
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        result.push_back({centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)});
    }
    return result;
}

// `turn` rotates the first corner from straight up; four corners with 0.125 make an upright
// square.
std::vector<Vec2> RegularPoints(Vec2 centre, float radius, int corners, float turn) {
    std::vector<Vec2> result;
    for (int i = 0; i < corners; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * (turn + static_cast<float>(i) / static_cast<float>(corners));
        result.push_back({centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
    }
    return result;
}

Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

// Order matters: a point stays inside only if it is in `from` and outside `cut`.
Sdf Subtract(Sdf from, Sdf cut) {
    return [from = std::move(from), cut = std::move(cut)](Vec2 p) { return std::max(from(p), -cut(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

// A negative amount shrinks the shape. Growing rounds a polygon's outer corners.
Sdf Grow(Sdf shape, float amount) {
    return [shape = std::move(shape), amount](Vec2 p) { return shape(p) - amount; };
}

// The band straddles the edge, half on each side: a circle of 118 with width 10 covers 113 to 123.
Sdf Outline(Sdf shape, float width) {
    return [shape = std::move(shape), width](Vec2 p) { return std::abs(shape(p)) - width * 0.5f; };
}

// Moves the shape by sampling it at the point shifted back, hence the minus signs.
Sdf Shift(Sdf shape, Vec2 by) {
    return [shape = std::move(shape), by](Vec2 p) { return shape({p.x - by.x, p.y - by.y}); };
}

}  // namespace Assets
