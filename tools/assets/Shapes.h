// Signed-distance shapes in pixel units: negative inside, positive outside, combined by plain functions.
#pragma once

#include <functional>
#include <vector>

namespace Assets {

struct Vec2 {
    float x = 0;
    float y = 0;
};

// Distance from a pixel centre to the shape's edge, in pixels.
using Sdf = std::function<float(Vec2)>;

Sdf Circle(Vec2 centre, float radius);
// halfSize is half the width and height; radius rounds the corners.
Sdf RoundedBox(Vec2 centre, Vec2 halfSize, float radius);
// A stroke of the given width with round caps.
Sdf Capsule(Vec2 from, Vec2 to, float width);
// A closed polygon; points may wind either way.
Sdf Polygon(std::vector<Vec2> points);
// An open stroke through the points with round joins.
Sdf Polyline(std::vector<Vec2> points, float width);
// A stroke along the circle through `from` .. `to` turns (0 = straight up, growing clockwise), round caps.
Sdf Arc(Vec2 centre, float radius, float from, float to, float width);
// Point on a circle at `turn` (0 = straight up, clockwise) and the clockwise tangent there.
Vec2 OnCircle(Vec2 centre, float radius, float turn);
Vec2 ClockwiseTangent(float turn);
// Triangle for an arrow tip at `tip` pointing along the unit vector `direction`.
std::vector<Vec2> ArrowHead(Vec2 tip, Vec2 direction, float length, float halfWidth);
// Regular star with `points` tips; first tip points straight up.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points);
// Regular polygon with its first corner at angle `turn` (0 = straight up, in turns).
std::vector<Vec2> RegularPoints(Vec2 centre, float radius, int corners, float turn);

Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf from, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
// Grows the shape by `amount` pixels (negative shrinks); rounds convex corners.
Sdf Grow(Sdf shape, float amount);
// The band of `width` pixels centred on the shape's edge.
Sdf Outline(Sdf shape, float width);
Sdf Shift(Sdf shape, Vec2 by);

}  // namespace Assets
