// Interface icons: white glyphs with a soft shadow on a transparent 128-pixel square.
#include "Palette.h"
#include "Pictures.h"

namespace Assets {
namespace {

// Builds each glyph as one signed-distance shape in the coordinates of a 128-pixel square, then
// paints it white over its own shadow. Shape makers take no canvas: they combine primitives and
// return the result, which the drawing helper turns into pixels when the job runs. Parts overlap
// slightly so that their union shows no seams, and holes are cut before other parts are added over
// them. The cleared badge bypasses this path because it needs several colours.
constexpr float kStroke = 13.0f;

// Turns run clockwise from straight up. The tip lies 14 pixels past the stroke's end and the head
// is 24 long, so its base reaches 10 pixels back over the stroke. Taking the direction 0.02 turn
// further on tilts the head along the curve.
Sdf Arrow(float fromTurn, float toTurn, Vec2 centre, float radius) {
    const float tipTurn = toTurn + 0.02f;
    const Vec2 direction = ClockwiseTangent(tipTurn);
    const Vec2 end = OnCircle(centre, radius, toTurn);
    const Vec2 tip = {end.x + direction.x * 14, end.y + direction.y * 14};
    return Union(Arc(centre, radius, fromTurn, toTurn, kStroke), Grow(Polygon(ArrowHead(tip, direction, 24, 18)), 2));
}

Sdf Speaker() {
    return Grow(Union(RoundedBox({33, 64}, {10, 14}, 3), Polygon({{40, 50}, {64, 30}, {64, 98}, {40, 78}})), 2);
}

// The beam's ends at x 48 and 102 match the stems' outer edges, and its slant covers both rounded
// stem tops.
Sdf Notes() {
    const Sdf heads = Union(Circle({42, 90}, 13), Circle({88, 80}, 13));
    const Sdf stems = Union(Capsule({52, 90}, {52, 38}, 8), Capsule({98, 80}, {98, 28}, 8));
    const Sdf beam = Polygon({{48, 34}, {102, 22}, {102, 40}, {48, 52}});
    return Union(Union(heads, stems), beam);
}

// The wider slash is cut out first, leaving a 5-pixel transparent gap on both sides of the bar.
// Adding the bar before the cut would erase it.
Sdf Slashed(Sdf glyph) {
    const Sdf slash = Capsule({28, 28}, {100, 100}, 11);
    return Union(Subtract(std::move(glyph), Grow(slash, 5)), slash);
}

// The half circle runs from turn 0 at (76, 48) to turn 0.5 at (76, 92), exactly where the two bars
// begin. Moving the centre or radius means moving the bars as well.
Sdf Undo() {
    const Vec2 centre{76, 70};
    const Sdf hook = Union(Union(Capsule({46, 48}, {76, 48}, kStroke), Arc(centre, 22, 0.0f, 0.5f, kStroke)),
                           Capsule({76, 92}, {50, 92}, kStroke));
    return Union(hook, Grow(Polygon({{22, 48}, {50, 26}, {50, 70}}), 2));
}

Sdf Bulb() {
    const Sdf glass = Union(Circle({64, 52}, 30), Polygon({{46, 70}, {82, 70}, {76, 86}, {52, 86}}));
    const Sdf bars = Union(RoundedBox({64, 96}, {14, 4}, 4), RoundedBox({64, 108}, {10, 4}, 4));
    const Sdf shine = Arc({64, 52}, 19, 0.78f, 0.95f, 6);
    return Union(Subtract(glass, shine), bars);
}

// The shackle ends at 1.25 rather than 0.25 because `Arc` needs `to` above `from`; this sweeps
// over the top. Its legs reach y 64, 6 pixels into the body, whose top is at 58.
Sdf Padlock() {
    const Sdf shackle = Union(Arc({64, 50}, 20, 0.75f, 1.25f, 11),
                              Union(Capsule({44, 50}, {44, 64}, 11), Capsule({84, 50}, {84, 64}, 11)));
    const Sdf keyhole = Union(Circle({64, 80}, 7), Capsule({64, 80}, {64, 94}, 6));
    return Union(shackle, Subtract(RoundedBox({64, 84}, {32, 26}, 8), keyhole));
}

Sdf House() {
    const Sdf roof = Grow(Polygon({{64, 22}, {106, 60}, {22, 60}}), 4);
    const Sdf walls = RoundedBox({64, 82}, {30, 26}, 5);
    // The door reaches y 110, 2 below the walls, so the cut opens at the bottom instead of leaving
    // a thin sill.
    const Sdf door = RoundedBox({64, 96}, {9, 14}, 3);
    return Subtract(Union(Union(roof, walls), RoundedBox({88, 36}, {6, 12}, 2)), door);
}

using GlyphMaker = Sdf (*)();

void DrawGlyph(Canvas& canvas, const Sdf& glyph) {
    canvas.Shadow(glyph, {0, 4}, 4, Rgb(kGlyphShadow, 0.35f));
    canvas.Fill(glyph, Rgb(0xffffff));
}

// `make` is a plain function pointer, so only lambdas without captures can be passed. The shape is
// built when the job draws, not when the list is made.
PictureJob Icon(const char* name, GlyphMaker make) {
    return {name, 128, 128, [make](Canvas& canvas, const TextRenderer&) { DrawGlyph(canvas, make()); }};
}

// The cleared mark is a badge of its own so it reads on any button colour.
void DrawClearedBadge(Canvas& canvas, const TextRenderer&) {
    const Sdf badge = Circle({64, 62}, 48);
    canvas.Shadow(badge, {0, 5}, 5, Rgb(kGlyphShadow, 0.35f));
    canvas.Fill(badge, VerticalGradient(14, Rgb(0x69db7c), 110, Rgb(0x2f9e44)));
    // Shrinking by 3 before a 6-wide outline keeps the ring inside the badge, from radius 42 to
    // 48; otherwise half of it would stick out.
    canvas.Fill(Outline(Grow(badge, -3), 6), Rgb(0xffffff));
    const Sdf check = Polyline({{40, 64}, {57, 81}, {88, 48}}, 15);
    canvas.Shadow(check, {0, 3}, 2, Rgb(0x1b5e20, 0.5f));
    canvas.Fill(check, Rgb(0xffffff));
}

}  // namespace

std::vector<PictureJob> IconPictures() {
    return {
        Icon("icon_undo", Undo),
        Icon("icon_replay",
             [] {
                 return Arrow(0.05f, 0.80f, {64, 66}, 34);
             }),
        Icon("icon_hint", Bulb),
        Icon("icon_pause",
             [] {
                 return Union(RoundedBox({45, 64}, {12, 36}, 5), RoundedBox({83, 64}, {12, 36}, 5));
             }),
        Icon("icon_sound_on",
             [] {
                 // Both waves are centred on turn 0.25, which points right, away from the
                 // speaker's mouth.
                 return Union(Speaker(), Union(Arc({66, 64}, 18, 0.16f, 0.34f, 9), Arc({66, 64}, 34, 0.16f, 0.34f, 9)));
             }),
        Icon("icon_sound_off",
             [] {
                 return Union(Speaker(), Union(Capsule({80, 50}, {106, 78}, 10), Capsule({106, 50}, {80, 78}, 10)));
             }),
        Icon("icon_music_on", Notes),
        Icon("icon_music_off", [] { return Slashed(Notes()); }),
        Icon("icon_lock", Padlock),
        {"icon_cleared", 128, 128, DrawClearedBadge},
        Icon("icon_home", House),
        Icon("icon_levels",
             [] {  // the level grid: four rounded squares
                 return Union(Union(RoundedBox({44, 44}, {17, 17}, 6), RoundedBox({84, 44}, {17, 17}, 6)),
                              Union(RoundedBox({44, 84}, {17, 17}, 6), RoundedBox({84, 84}, {17, 17}, 6)));
             }),
        Icon("icon_next",
             [] {
                 return Union(Grow(Polygon({{36, 32}, {82, 64}, {36, 96}}), 5), RoundedBox({94, 64}, {8, 33}, 4));
             }),
        Icon("icon_play",
             [] {
                 // The triangle's centroid is near x 63, so it looks centred although its bounds
                 // lean right.
                 return Grow(Polygon({{44, 30}, {100, 64}, {44, 98}}), 6);
             }),
        Icon("icon_left",
             [] {
                 return Polyline({{78, 30}, {44, 64}, {78, 98}}, 17);
             }),
        Icon("icon_right",
             [] {
                 return Polyline({{50, 30}, {84, 64}, {50, 98}}, 17);
             }),
        Icon("icon_close",
             [] {
                 return Union(Capsule({36, 36}, {92, 92}, 17), Capsule({92, 36}, {36, 92}, 17));
             }),
    };
}

}  // namespace Assets
