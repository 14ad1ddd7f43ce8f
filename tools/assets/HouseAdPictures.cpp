// House ads the desktop ad network shows: a full-screen interstitial, a rewarded-video card and a banner strip.
// The pictures carry no words: the game draws them over the pictures in the player's language
// (src/local/LocalAdNetworkView.cpp places them; keep the two in step).
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace Assets {
namespace {

// A 3x3 board of tiles, a ring of border tiles around it suggested by a rounded frame.
void MiniBoard(Canvas& canvas, Vec2 centre, float cell, int firstColor) {
    // Half the side of the frame: one and a half cells plus an 18-pixel border. A cell of 120
    // gives 198, while the outermost tiles end 177 from the centre because each is drawn 6 pixels
    // smaller than its cell.
    const float half = cell * 1.5f + 18;
    canvas.Shadow(RoundedBox(centre, {half, half}, 28), {0, 12}, 14, Rgb(0x000000, 0.35f));
    canvas.Fill(RoundedBox(centre, {half, half}, 28), Rgb(0x222b45));
    // Nine tiles run through eight colours, so the last repeats the first: starting at 1 gives 1
    // to 7, 0, 1. `firstColor` must not be negative, or the remainder could be negative too.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            DrawTile(
                canvas,
                {centre.x + (static_cast<float>(column) - 1) * cell, centre.y + (static_cast<float>(row) - 1) * cell},
                cell - 6, (firstColor + row * 3 + column) % kTileColorCount);
}

void Button(Canvas& canvas, Vec2 centre, Vec2 half, Color top, Color bottom) {
    const Sdf box = RoundedBox(centre, half, half.y);
    canvas.Shadow(box, {0, 8}, 8, Rgb(0x000000, 0.3f));
    canvas.Fill(box, VerticalGradient(centre.y - half.y, top, centre.y + half.y, bottom));
}

void DrawInterstitial(Canvas& canvas, const TextRenderer& /*text*/) {
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    canvas.Fill(RoundedBox({w / 2, h / 2}, {w / 2, h / 2}, 36), VerticalGradient(0, Rgb(0x3d8bfd), h, Rgb(0x5a2ca0)));
    for (int i = 0; i < 9; ++i)
        canvas.Fill(
            Circle({w * (0.1f + 0.1f * static_cast<float>(i)), h * (0.12f + 0.08f * static_cast<float>(i % 3))}, 10),
            Rgb(0xffffff, 0.25f));
    MiniBoard(canvas, {w / 2, h * 0.52f}, 120, 1);
    Button(canvas, {w / 2, h * 0.87f}, {200, 46}, Rgb(0x5fd37a), Rgb(0x2f9e4a));
}

void DrawRewarded(Canvas& canvas, const TextRenderer& /*text*/) {
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    canvas.Fill(RoundedBox({w / 2, h / 2}, {w / 2, h / 2}, 36), VerticalGradient(0, Rgb(0xf78c2a), h, Rgb(0xc2255c)));
    // A coin with a star: what the video pays.
    const Vec2 coin{w / 2, h * 0.42f};
    canvas.Shadow(Circle(coin, 150), {0, 14}, 16, Rgb(0x000000, 0.35f));
    canvas.Fill(Circle(coin, 150), RadialGradient({coin.x - 40, coin.y - 50}, 220, Rgb(0xffe88a), Rgb(0xe0a100)));
    canvas.Fill(Outline(Circle(coin, 118), 10), Rgb(0xb07800));
    canvas.Fill(Polygon(StarPoints(coin, 80, 34, 5)), Rgb(0xfff6cc));
    MiniBoard(canvas, {w / 2, h * 0.72f}, 70, 4);
}

void DrawBanner(Canvas& canvas, const TextRenderer& /*text*/) {
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    canvas.Fill(RoundedBox({w / 2, h / 2}, {w / 2, h / 2}, 0), VerticalGradient(0, Rgb(0x26324f), h, Rgb(0x151b2e)));
    canvas.Fill(RoundedBox({w / 2, 3}, {w / 2, 3}, 0), Rgb(0xffe066));
    for (int i = 0; i < 3; ++i) DrawTile(canvas, {70 + static_cast<float>(i) * 92, h / 2}, 84, i + 1);
    Button(canvas, {w - 110, h / 2}, {80, 38}, Rgb(0x5fd37a), Rgb(0x2f9e4a));
}

}  // namespace

// Changing a size here moves only what is placed by fraction; headline heights such as 130, font
// sizes and the banner's tile positions stay put.
std::vector<PictureJob> HouseAdPictures() {
    return {
        {"housead_interstitial", 640, 960, DrawInterstitial},
        {"housead_rewarded", 640, 960, DrawRewarded},
        {"housead_banner", 1080, 168, DrawBanner},
    };
}

}  // namespace Assets
