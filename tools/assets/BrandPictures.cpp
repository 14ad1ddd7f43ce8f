// Pictures with words or a scene in them: the title, the maker's logo, the tutorial card; and the stage-clear ribbon.
#include <array>
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace Assets {
namespace {

// A plain ribbon: the game lays the words over the gold box in the player's language.
void DrawStageClear(Canvas& canvas, const TextRenderer&) {
    // Ribbon tails behind the banner, with a notch cut into each end.
    const Color tail = Rgb(0xe8590c);
    canvas.Fill(Polygon({{130, 118}, {12, 118}, {62, 176}, {12, 234}, {130, 234}}), Darken(tail, 0.1f));
    canvas.Fill(Polygon({{894, 118}, {1012, 118}, {962, 176}, {1012, 234}, {894, 234}}), Darken(tail, 0.1f));
    const Sdf banner = RoundedBox({512, 150}, {420, 86}, 40);
    canvas.Shadow(banner, {0, 10}, 10, Rgb(0x000000, 0.30f));
    canvas.Fill(RoundedBox({512, 158}, {420, 86}, 40), Rgb(0xc25e00));
    canvas.Fill(banner, VerticalGradient(64, Rgb(0xffe066), 236, Rgb(0xf59f00)));
    canvas.Fill(Outline(Grow(banner, -8), 4), Rgb(0xffffff, 0.45f));
    for (const Vec2 at : {Vec2{150, 64}, Vec2{880, 60}, Vec2{104, 266}, Vec2{924, 262}})
        canvas.Fill(Grow(Polygon(StarPoints(at, 26, 10, 5)), 2), Rgb(0xffffff, 0.9f));
}

struct Letter {
    Mask face;
    Mask rim;
};

// Renders each letter on its own so every letter can take a tile colour; shrinks until the word fits `width`.
std::vector<Letter> FittedLetters(const TextRenderer& text, const std::string& word, int outline, float gap,
                                  float width) {
    int height = 150;
    for (;;) {
        std::vector<Letter> letters;
        float total = -gap;
        for (char letter : word) {
            letters.push_back(
                {text.Render(std::string(1, letter), height), text.Render(std::string(1, letter), height, outline)});
            total += static_cast<float>(letters.back().rim.width) + gap;
        }
        if (total <= width || height <= 40) return letters;
        height = static_cast<int>(static_cast<float>(height) * width / total);
    }
}

void DrawTitle(Canvas& canvas, const TextRenderer& text) {
    const std::string word = "TILELOOP";
    constexpr std::array<int, 8> colorIds = {1, 2, 3, 4, 6, 7, 1, 2};
    constexpr int outline = 10;
    constexpr float gap = 4;
    const std::vector<Letter> letters =
        FittedLetters(text, word, outline, gap, static_cast<float>(canvas.Width()) - 60);
    float total = -gap;
    for (const Letter& letter : letters) total += static_cast<float>(letter.rim.width) + gap;
    float x = (static_cast<float>(canvas.Width()) - total) * 0.5f;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const Letter& letter = letters[i];
        // Letters bob up and down a little, like tiles in a row being dragged.
        const Vec2 centre{x + static_cast<float>(letter.rim.width) * 0.5f, 122 + (i % 2 == 0 ? -5.0f : 5.0f)};
        const Color color = Rgb(kTileColors[static_cast<std::size_t>(colorIds[i])]);
        const Mask shadow = Blurred(letter.rim, 6);
        canvas.FillMask(shadow, CentredAt(shadow, {centre.x, centre.y + 10}), Rgb(0x000000, 0.35f));
        canvas.FillMask(letter.rim, CentredAt(letter.rim, centre), Rgb(kInk));
        const Vec2 at = CentredAt(letter.face, centre);
        canvas.FillMask(
            letter.face, at,
            VerticalGradient(at.y, Lighten(color, 0.35f), at.y + static_cast<float>(letter.face.height), color));
        x += static_cast<float>(letter.rim.width) + gap;
    }
}

void DrawMakerLogo(Canvas& canvas, const TextRenderer& text) {
    const Vec2 centre{256, 206};
    // Two arcs chase each other round the loop, each ending in an arrow tip.
    const Sdf first = Arc(centre, 118, 0.03f, 0.43f, 40);
    const Sdf second = Arc(centre, 118, 0.53f, 0.93f, 40);
    auto tip = [&](float turn) {
        const Vec2 direction = ClockwiseTangent(turn + 0.03f);
        const Vec2 end = OnCircle(centre, 118, turn);
        return Grow(Polygon(ArrowHead({end.x + direction.x * 34, end.y + direction.y * 34}, direction, 52, 40)), 3);
    };
    const Sdf firstArrow = Union(first, tip(0.43f));
    const Sdf secondArrow = Union(second, tip(0.93f));
    canvas.Shadow(Union(firstArrow, secondArrow), {0, 8}, 8, Rgb(0x000000, 0.22f));
    canvas.Fill(firstArrow, VerticalGradient(60, Rgb(0xb07cff), 340, Rgb(0x7048e8)));
    canvas.Fill(secondArrow, VerticalGradient(60, Rgb(0x74c0fc), 340, Rgb(0x1c7ed6)));
    canvas.Fill(Circle(centre, 34), RadialGradient({244, 194}, 40, Rgb(0xffd43b), Rgb(0xf08c00)));
    const Mask word = text.Render("KORVO", 76);
    canvas.FillMask(word, CentredAt(word, {256, 432}), Rgb(kInk));
}

void DrawHand(Canvas& canvas, Vec2 fingertip) {
    const float x = fingertip.x;
    const float y = fingertip.y;
    Sdf hand = Capsule({x, y + 18}, {x, y + 90}, 36);
    hand = Union(hand, RoundedBox({x + 30, y + 118}, {46, 44}, 24));
    for (int i = 0; i < 3; ++i) hand = Union(hand, Circle({x + 26 + 22 * static_cast<float>(i), y + 78}, 17));
    hand = Union(hand, Capsule({x - 12, y + 128}, {x - 30, y + 96}, 30));
    canvas.Shadow(hand, {0, 6}, 6, Rgb(0x000000, 0.25f));
    canvas.Fill(Grow(hand, 5), Rgb(kInk));
    canvas.Fill(hand, VerticalGradient(y, Rgb(0xffffff), y + 160, Rgb(0xe7ebf3)));
}

void DrawTutorial(Canvas& canvas, const TextRenderer&) {
    const Sdf card = RoundedBox({256, 256}, {240, 240}, 40);
    canvas.Shadow(card, {0, 8}, 10, Rgb(0x000000, 0.25f));
    canvas.Fill(card, VerticalGradient(16, Rgb(0xffffff), 496, Rgb(0xeef2fa)));
    constexpr std::array<std::array<int, 3>, 3> grid = {{{1, 2, 3}, {4, 6, 7}, {3, 1, 2}}};
    constexpr float cell = 96;
    const float left = 256 - cell * 1.5f;
    const float top = 60;
    // The dragged middle row: highlighted, with its wrapping tiles faded in beyond both ends.
    canvas.Fill(RoundedBox({256, top + cell * 1.5f}, {cell * 2.4f, cell * 0.56f}, 30), Rgb(0xffd43b, 0.55f));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float shift = row == 1 ? cell * 0.35f : 0.0f;
            DrawTile(canvas,
                     {left + cell * (static_cast<float>(column) + 0.5f) + shift,
                      top + cell * (static_cast<float>(row) + 0.5f)},
                     cell - 6, grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
        }
    // The tile pushed out on the right comes back in on the left.
    Canvas ghost(canvas.Width(), canvas.Height());
    DrawTile(ghost, {left - cell * 0.5f + cell * 0.35f, top + cell * 1.5f}, cell - 6, grid[1][2]);
    canvas.DrawLayer(ghost, 0.4f);
    // Arrow below the grid, pointing the way the row moves.
    const float arrowY = top + cell * 3 + 44;
    const Sdf arrow =
        Union(Capsule({120, arrowY}, {370, arrowY}, 22), Grow(Polygon(ArrowHead({410, arrowY}, {1, 0}, 44, 30)), 3));
    canvas.Fill(Grow(arrow, 5), Rgb(kInk));
    canvas.Fill(arrow, VerticalGradient(arrowY - 30, Rgb(0xffe066), arrowY + 30, Rgb(0xf59f00)));
    DrawHand(canvas, {left + cell * 1.5f + cell * 0.35f, top + cell * 1.5f});
}

// The home-screen icon: a 2x2 block of tiles on the navy of the game's ink. `inset` is the share of each side
// left to the background only; a maskable icon keeps its picture inside the middle 80% that every mask shows.
void DrawAppIcon(Canvas& canvas, float inset, bool rounded) {
    const float size = static_cast<float>(canvas.Width());
    const Vec2 middle{size * 0.5f, size * 0.5f};
    const Sdf square = RoundedBox(middle, {size * 0.5f, size * 0.5f}, rounded ? size * 0.18f : 0.0f);
    canvas.Fill(square, VerticalGradient(0, Lighten(Rgb(kInk), 0.15f), size, Rgb(kInk)));
    const float tile = size * (1.0f - 2 * inset) * 0.5f;
    constexpr std::array<int, 4> colorIds = {1, 3, 4, 2};
    for (int i = 0; i < 4; ++i) {
        const Vec2 centre{middle.x + (i % 2 == 0 ? -0.5f : 0.5f) * tile, middle.y + (i < 2 ? -0.5f : 0.5f) * tile};
        DrawTile(canvas, centre, tile * 0.94f, colorIds[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

std::vector<PictureJob> BrandPictures() {
    return {
        {"stage_clear", 1024, 320, DrawStageClear},
        {"title", 1024, 256, DrawTitle},
        {"maker_logo", 512, 512, DrawMakerLogo},
        {"tutorial", 512, 512, DrawTutorial},
        // The web build's home-screen icons and favicon (tools/web/site.py), not part of its data package.
        {"app_icon_192", 192, 192, [](Canvas& canvas, const TextRenderer&) { DrawAppIcon(canvas, 0.14f, true); }},
        {"app_icon_512", 512, 512, [](Canvas& canvas, const TextRenderer&) { DrawAppIcon(canvas, 0.14f, true); }},
        {"app_icon_maskable", 512, 512,
         [](Canvas& canvas, const TextRenderer&) { DrawAppIcon(canvas, 0.22f, false); }},
    };
}

}  // namespace Assets
