// The picture library: hand-drawn art and a few pattern families, turned into palette-position layouts.
#include "game/model/StagePictures.h"

#include "game/model/BoardGeometry.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace Game {
namespace {

// The art is drawn for the shipped stages' size; a board of another size has only the pattern families.
using Rows = std::array<std::string_view, BoardGeometry::kStageFileCells>;
using Grid = std::array<std::array<char, kStageSize>, kStageSize>;  // [row][column]
constexpr int N = kStageSize;
// When this is false AllPictures skips the art, so FromRows does not run. It has to be skipped,
// because FromRows reads N rows and N columns while the drawings have a fixed size.
constexpr bool kArtFits = N == BoardGeometry::kStageFileCells;

// Art characters in palette order: the first one a picture uses is position 1, and so on.
constexpr std::string_view kInk = ".#ox*";

// One drawing, a string per row from the top. Each row needs N characters taken from kInk: a
// character outside it would not be found in ToPicture and would come out as position 0, below the
// valid range.
struct Art {
    std::string_view name;
    bool turnable;  // rotations and mirror images also read as shapes
    Rows rows;
};

// clang-format off
constexpr Art kArt[] = {
    {"letter A", false, {"..##..", ".#..#.", "#....#", "######", "#....#", "#....#"}},
    {"letter C", false, {".####.", "#....#", "#.....", "#.....", "#....#", ".####."}},
    {"letter E", false, {"######", "#.....", "####..", "#.....", "#.....", "######"}},
    {"letter F", false, {"######", "#.....", "####..", "#.....", "#.....", "#....."}},
    {"letter H", false, {"#....#", "#....#", "######", "#....#", "#....#", "#....#"}},
    {"letter K", false, {"#...#.", "#..#..", "###...", "#..#..", "#...#.", "#....#"}},
    {"letter L", false, {"#.....", "#.....", "#.....", "#.....", "#.....", "######"}},
    {"letter N", false, {"#....#", "##...#", "#.#..#", "#..#.#", "#...##", "#....#"}},
    {"letter P", false, {"#####.", "#....#", "#####.", "#.....", "#.....", "#....."}},
    {"letter S", false, {".#####", "#.....", ".####.", ".....#", ".....#", "#####."}},
    {"letter T", false, {"######", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {"letter U", false, {"#....#", "#....#", "#....#", "#....#", "#....#", ".####."}},
    {"letter Y", false, {"#....#", ".#..#.", "..##..", "..##..", "..##..", "..##.."}},
    {"letter Z", false, {"######", "....#.", "...#..", "..#...", ".#....", "######"}},
    {"ring", false, {".####.", "#....#", "#....#", "#....#", "#....#", ".####."}},
    {"cross X", false, {"#....#", ".#..#.", "..##..", "..##..", ".#..#.", "#....#"}},
    {"plus", false, {"..##..", "..##..", "######", "######", "..##..", "..##.."}},
    {"frame", false, {"######", "#....#", "#....#", "#....#", "#....#", "######"}},
    {"diamond", false, {"..##..", ".####.", "######", "######", ".####.", "..##.."}},
    {"hourglass", true, {"######", ".####.", "..##..", "..##..", ".####.", "######"}},
    {"arrow", true, {"..##..", ".####.", "######", "..##..", "..##..", "..##.."}},
    {"heart", true, {".#..#.", "######", "######", "######", ".####.", "..##.."}},
    {"triangle", true, {"#.....", "##....", "###...", "####..", "#####.", "######"}},
    {"stairs", true, {"#.....", "##....", ".##...", "..##..", "...##.", "....##"}},
    {"house", true, {"..##..", ".####.", "######", ".#..#.", ".#..#.", ".####."}},
    {"corner", true, {"######", "######", "##....", "##....", "##....", "##...."}},
    {"framed square", false, {"######", "#....#", "#.oo.#", "#.oo.#", "#....#", "######"}},
    {"target", false, {"######", "#oooo#", "#o..o#", "#o..o#", "#oooo#", "######"}},
    {"framed checker", false, {"######", "#..oo#", "#..oo#", "#oo..#", "#oo..#", "######"}},
    {"arrow with tail", true, {"..##..", ".####.", "######", "..oo..", "..oo..", "..oo.."}},
    {"heart with shine", true, {".#..#.", "#o####", "######", "######", ".####.", "..##.."}},
    {"fish", true, {"......", ".###.#", "#o####", ".#####", ".###.#", "......"}},
    {"tree", true, {"..##..", ".####.", "######", "..oo..", "..oo..", "xxxxxx"}},
    {"house on grass", true, {"..##..", ".####.", "######", ".o..o.", ".o..o.", "xxxxxx"}},
    {"boat", true, {"...#..", "..##..", ".###..", "xxxxxx", ".xxxx.", "oooooo"}},
    {"mushroom", true, {".####.", "##oo##", "######", "..xx..", "..xx..", "oooooo"}},
    {"window", false, {"######", "#..oo#", "#..oo#", "#xx**#", "#xx**#", "######"}},
    {"sunset", true, {"******", "**oo**", "*oooo*", "xxxxxx", "......", "######"}},
    {"rocket", true, {"..##..", ".#oo#.", ".####.", ".####.", "x.##.x", "xx..xx"}},
    {"robot", false, {"######", "#o##o#", "######", "#xxxx#", "######", "..##.."}},
    {"stamp", false, {"x....x", ".####.", ".#oo#.", ".#oo#.", ".####.", "x....x"}},
    {"gem", true, {"..##..", ".#oo#.", "#ox*o#", "#o*xo#", ".#oo#.", "..##.."}},
};
// clang-format on

Grid FromRows(const Rows& rows) {
    Grid grid{};
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) grid[r][c] = rows[r][c];
    }
    return grid;
}

Grid FromRule(const std::function<int(int column, int row)>& rule) {
    Grid grid{};
    for (int r = 0; r < N; ++r) {
        // The rule's result indexes kInk, so it must stay within 0..4, which limits a pattern to
        // five colours.
        for (int c = 0; c < N; ++c) grid[r][c] = kInk[rule(c, r)];
    }
    return grid;
}

Grid Rotated(const Grid& g) {  // a quarter turn clockwise
    Grid out{};
    for (int r = 0; r < N; ++r) {
        // The top row becomes the last column. With N = 6, the cell at row 0, column 2 moves to
        // row 2, column 5.
        for (int c = 0; c < N; ++c) out[c][N - 1 - r] = g[r][c];
    }
    return out;
}

Grid Mirrored(const Grid& g) {
    Grid out{};
    for (int r = 0; r < N; ++r) {
        // Left and right change places while rows stay put: with N = 6, column 0 swaps with column
        // 5.
        for (int c = 0; c < N; ++c) out[r][N - 1 - c] = g[r][c];
    }
    return out;
}

// Colours are numbered in kInk order, not by where they first appear, and unused characters leave
// no gap. A grid of ".", "#" and "x" gives used = ".#x", so they become 1, 2 and 3 and colorCount
// is 3. Turning a grid moves its characters without changing the set, so its turned copies keep
// the same numbering.
Picture ToPicture(std::string name, std::string family, const Grid& grid) {
    Picture picture;
    picture.name = std::move(name);
    picture.family = std::move(family);
    std::string used;
    for (const char ink : kInk) {
        for (const auto& row : grid) {
            if (std::find(row.begin(), row.end(), ink) != row.end()) {
                used += ink;
                // Leaves the row loop at the first hit, so a character is added once at most and
                // `used` counts distinct colours.
                break;
            }
        }
    }
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            picture.cells[r * N + c] = static_cast<std::int32_t>(used.find(grid[r][c]) + 1);
        }
    }
    picture.colorCount = static_cast<int>(used.size());
    return picture;
}

// A turnable grid adds five pictures: itself, three turns and a mirror image of the unturned grid.
// They all get the plain name as family, which ties them together as one drawing.
void AddWithTurns(std::vector<Picture>& out, const std::string& name, const Grid& grid, bool turnable) {
    out.push_back(ToPicture(name, name, grid));
    if (!turnable) return;
    Grid turned = grid;
    for (int quarter = 1; quarter < 4; ++quarter) {
        // Each pass turns the result of the last one, so quarters 1, 2 and 3 stand at 90, 180 and
        // 270 degrees.
        turned = Rotated(turned);
        out.push_back(ToPicture(name + " turned " + std::to_string(quarter * 90), name, turned));
    }
    out.push_back(ToPicture(name + " mirrored", name, Mirrored(grid)));
}

// Name and family are the same text, which makes the pattern a family of its own.
void AddOnce(std::vector<Picture>& out, const std::string& name, const Grid& grid) {
    out.push_back(ToPicture(name, name, grid));
}

}  // namespace

// The list runs from the art through the pattern families to the single patterns. Nothing in it is
// random, so each call gives the same order; adding or moving an entry shifts the index of those
// after it.
std::vector<Picture> AllPictures() {
    std::vector<Picture> pictures;
    if (kArtFits)
        for (const Art& art : kArt) AddWithTurns(pictures, std::string(art.name), FromRows(art.rows), art.turnable);

    // Pattern families: n colours in bands, blocks or rings.
    for (int n = 2; n <= 5; ++n) {
        const std::string colours = " in " + std::to_string(n) + " colours";
        // Turned diagonal stripes are the same stripes again (or their mirror image).
        const Grid diagonal = FromRule([n](int c, int r) { return (c + r) % n; });
        // The family leaves out the colour count, so all eight diagonal pictures share one. The
        // wide patterns below use their full name instead, which makes the 2 and 3 colour versions
        // separate families.
        pictures.push_back(ToPicture("diagonal stripes" + colours, "diagonal stripes", diagonal));
        pictures.push_back(
            ToPicture("diagonal stripes" + colours + " mirrored", "diagonal stripes", Mirrored(diagonal)));
        // Wide stripes cover two columns each. Six columns give c / 2 = 0, 1, 2, so a fourth
        // colour would not show up in them.
        if (n <= 3) {
            AddWithTurns(pictures, "wide stripes" + colours, FromRule([n](int c, int) { return (c / 2) % n; }), true);
            AddWithTurns(pictures, "wide diagonals" + colours,
                         FromRule([n](int c, int r) { return ((c + r) / 2) % n; }), true);
        }
    }
    AddOnce(pictures, "checkerboard", FromRule([](int c, int r) { return (c + r) % 2; }));
    AddOnce(pictures, "big checkerboard", FromRule([](int c, int r) { return (c / 2 + r / 2) % 2; }));
    // Going one row down adds 2, so row 0 starts 0, 1, 2 and row 1 starts 2, 0, 1; cells side by
    // side or one above the other differ.
    AddOnce(pictures, "checkerboard in 3 colours", FromRule([](int c, int r) { return (c + 2 * r) % 3; }));
    AddOnce(pictures, "block checkerboard in 3 colours", FromRule([](int c, int r) { return (c / 2 + r / 2) % 3; }));
    // On a side of 6, c / 3 and r / 3 are 0 or 1, which numbers the quarters 0 and 1 on top, 2 and
    // 3 below.
    AddOnce(pictures, "quadrants", FromRule([](int c, int r) { return c / 3 + 2 * (r / 3); }));
    AddOnce(pictures, "pinwheel", FromRule([](int c, int r) {
                // Four triangles meeting at the centre, each a quarter turn of the last.
                const int x = 2 * c - (N - 1), y = 2 * r - (N - 1);
                // x and y are doubled distances from the centre, which keeps them whole: on a side
                // of 6 they are -5, -3, -1, 1, 3, 5. The tests pick top, right, bottom, then left.
                // Each pairs an inclusive comparison with a strict one, so a diagonal cell falls
                // to one triangle: the top left corner (-5, -5) gives 0, the top right (5, -5)
                // gives 1.
                if (y < 0 && x >= y && x < -y) return 0;
                if (x >= 0 && y < x && y >= -x) return 1;
                if (y >= 0 && x <= y && x > -y) return 2;
                return 3;
            }));
    AddOnce(pictures, "crossed quadrants", FromRule([](int c, int r) {
                // The cross is tested first and takes the fifth colour. What remains on a side of
                // 6 is a 2 by 2 block in each corner, numbered 0..3 as in the quadrants.
                if (c == 2 || c == 3 || r == 2 || r == 3) return 4;
                return c / 3 + 2 * (r / 3);
            }));
    AddOnce(pictures, "rings in 3 colours", FromRule([](int c, int r) {
                // The distance to the nearest edge is the ring number. On a side of 6, column 1,
                // row 4 gives min(1, 4, 4, 1) = 1, and the four centre cells give 2, the highest
                // value.
                return std::min({c, r, N - 1 - c, N - 1 - r});
            }));
    return pictures;
}

}  // namespace Game
