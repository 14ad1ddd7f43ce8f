// Tile pictures: a rounded, lightly shaded block per colour id, each with its own symbol for colour-blind play.
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace Assets {
namespace {

// Symbol of each colour id, drawn in a 128-pixel tile around `c`, scaled by `s`.
Sdf Symbol(int colorId, Vec2 c, float s) {
    switch (colorId) {
        case 0:
            return Circle(c, 14 * s);  // dot
        case 1:
            return Circle(c, 27 * s);  // circle
        case 2:
            return Grow(Polygon(RegularPoints({c.x, c.y + 5 * s}, 28 * s, 3, 0)), 4 * s);  // triangle
        case 3:
            return RoundedBox(c, {24 * s, 24 * s}, 6 * s);  // square
        case 4:
            return Grow(Polygon(RegularPoints(c, 30 * s, 4, 0)), 3 * s);  // diamond
        case 5:
            return Grow(Polygon(StarPoints({c.x, c.y + 2 * s}, 32 * s, 14 * s, 5)), 2 * s);  // star
        case 6:                                                                              // cross
            return Union(RoundedBox(c, {29 * s, 9 * s}, 4 * s), RoundedBox(c, {9 * s, 29 * s}, 4 * s));
        default:
            return Outline(Circle(c, 23 * s), 12 * s);  // ring
    }
}

// Light tiles carry a dark symbol, the others a white one.
Color SymbolColor(int colorId) {
    const Color base = Rgb(kTileColors[static_cast<std::size_t>(colorId)]);
    if (colorId == 3) return Darken(base, 0.55f);
    if (colorId == 5) return Rgb(0x7d879c);
    return Rgb(0xffffff, 0.92f);
}

}  // namespace

void DrawTile(Canvas& canvas, Vec2 centre, float size, int colorId) {
    const float s = size / 128.0f;
    const Color base = Rgb(kTileColors[static_cast<std::size_t>(colorId)]);
    const Vec2 half{56 * s, 55 * s};
    const float radius = 20 * s;
    const Vec2 top{centre.x, centre.y - 3 * s};
    const Sdf body = RoundedBox(top, half, radius);

    canvas.Shadow(body, {0, 6 * s}, 4 * s, Rgb(0x000000, 0.28f));
    canvas.Fill(RoundedBox({top.x, top.y + 5 * s}, half, radius), Darken(base, 0.32f));  // bottom lip
    canvas.Fill(body, VerticalGradient(top.y - half.y, Lighten(base, 0.22f), top.y + half.y, Darken(base, 0.06f)));
    // Soft gloss on the upper half and a thin light rim.
    canvas.Fill(Intersect(body, RoundedBox({top.x, top.y - 30 * s}, {48 * s, 20 * s}, 18 * s)),
                VerticalGradient(top.y - 50 * s, Rgb(0xffffff, 0.30f), top.y - 10 * s, Rgb(0xffffff, 0.0f)));
    canvas.Fill(Outline(Grow(body, -2.5f * s), 2.0f * s), Rgb(0xffffff, 0.22f));

    const Sdf symbol = Symbol(colorId, top, s);
    canvas.Shadow(symbol, {0, 2.5f * s}, 2 * s, Darken(base, 0.6f));
    canvas.Fill(symbol, SymbolColor(colorId));
}

std::vector<PictureJob> TilePictures() {
    std::vector<PictureJob> jobs;
    for (int id = 0; id < kTileColorCount; ++id)
        jobs.push_back({"tile_" + std::to_string(id), 128, 128, [id](Canvas& canvas, const TextRenderer&) {
                            DrawTile(canvas, {64, 64}, 128, id);
                        }});
    return jobs;
}

}  // namespace Assets
