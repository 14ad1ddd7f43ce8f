// The hint's marks: the grab marker, the line's highlight, the arrow's shaft and head, and the count badges.
//
// All have a dark navy outline around a bright face, so they read over every tile colour.
#include <string>

#include "Palette.h"
#include "Pictures.h"
#include "game/model/BoardGeometry.h"

namespace Assets {
namespace {

constexpr unsigned kHintFace = 0xffd43b;                            // warm yellow
constexpr float kRim = 7;                                           // outline width, in picture pixels
constexpr int kLinePixels = 128 * Game::BoardGeometry::kRingCells;  // a 128-pixel cell each

// 128 square: a thick yellow ring outlined dark on both sides, where the finger goes; the tile
// under it shows through the middle.
void DrawMarker(Canvas& canvas, const TextRenderer&) {
    const Vec2 c{64, 64};
    const Sdf ring = Subtract(Circle(c, 60), Circle(c, 34));
    canvas.Fill(Grow(ring, 2), Rgb(0x000000, 0.30f), 4);
    canvas.Fill(ring, Rgb(kInk));
    canvas.Fill(Grow(ring, -kRim), Rgb(kHintFace));
}

// 128 high: the outline of a whole line, ring included, its inside faintly lit.
void DrawLine(Canvas& canvas, const TextRenderer&) {
    constexpr float half = kLinePixels / 2.0f;
    const Sdf band = RoundedBox({half, 64}, {half - 6, 58}, 22);
    canvas.Fill(band, Rgb(0xffffff, 0.22f));
    canvas.Fill(Outline(band, 14), Rgb(kInk));
    canvas.Fill(Outline(band, 7), Rgb(kHintFace));
}

// 128x48, stretched along its length: the arrow's shaft.
void DrawShaft(Canvas& canvas, const TextRenderer&) {
    canvas.Fill(RoundedBox({64, 24}, {64, 20}, 4), Rgb(kInk));
    canvas.Fill(RoundedBox({64, 24}, {64, 20 - kRim}, 2), Rgb(kHintFace));
}

// 128 square: the arrow's head, pointing right, its tip at the right edge.
void DrawHead(Canvas& canvas, const TextRenderer&) {
    const Sdf head = Polygon(ArrowHead({122, 64}, {1, 0}, 100, 54));
    canvas.Fill(Grow(head, kRim), Rgb(kInk));
    canvas.Fill(head, Rgb(kHintFace));
}

// 96 square: how many cells, white on navy with a yellow rim.
void DrawCount(Canvas& canvas, const TextRenderer& text, int count) {
    const Vec2 c{48, 48};
    canvas.Fill(Circle(c, 46), Rgb(kHintFace));
    canvas.Fill(Circle(c, 46 - kRim), Rgb(kInk));
    const Mask digit = text.Render(std::to_string(count), 48);
    canvas.FillMask(digit, CentredAt(digit, c), Rgb(0xffffff));
}

}  // namespace

std::vector<PictureJob> HintPictures() {
    std::vector<PictureJob> jobs = {
        {"hint_marker", 128, 128, DrawMarker},
        {"hint_line", kLinePixels, 128, DrawLine},
        {"hint_shaft", 128, 48, DrawShaft},
        {"hint_head", 128, 128, DrawHead},
    };
    for (int count = 1; count <= 5; ++count)
        jobs.push_back({"hint_count_" + std::to_string(count), 96, 96,
                        [count](Canvas& canvas, const TextRenderer& text) { DrawCount(canvas, text, count); }});
    return jobs;
}

}  // namespace Assets
