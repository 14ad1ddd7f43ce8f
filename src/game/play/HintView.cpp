// Placing the hint's line outline, arrow and cell count.
#include "game/play/HintView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/model/BoardGeometry.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"

namespace Game {
namespace {

constexpr float kHeadLength = 0.6f;       // world units
constexpr float kTipBeyondCentre = 0.3f;  // the tip points a little past the end cell's centre
constexpr float kShaftThickness = 0.7f;   // of the shaft picture's height
constexpr float kCountSize = 0.75f;       // world units
constexpr float kCountAside = 0.72f;      // beside the line, so the gliding marker never covers it
// 180 divided by pi.
constexpr float kDegreesPerRadian = 57.29577951f;

// The mark starts disabled and stays unseen until Place has given it a position, an angle and a
// scale.
Engine::Ref<Engine::SpriteRenderer> AddMark(Engine::World& world, Engine::Object* parent, const char* name,
                                            const char* picture, int sortingOrder) {
    Engine::Object& object = world.CreateObject(name, parent);
    auto& mark = object.AddComponent<Engine::SpriteRenderer>(Engine::AssetCatalog::Current().GetSprite(picture));
    mark.sortingOrder = sortingOrder;
    mark.SetEnabled(false);
    return Engine::Ref<Engine::SpriteRenderer>(mark);
}

// The position is a world point, while angle and scale are relative to the parent; the mark is
// enabled last, once all three are set.
void Place(Engine::SpriteRenderer& mark, Engine::Vec3 at, float degrees, Engine::Vec3 scale) {
    Engine::Object& object = mark.object();
    object.SetPosition(at);
    object.localRotationZ = degrees;
    object.localScale = scale;
    mark.SetEnabled(true);
}

}  // namespace

void HintView::Build(Engine::World& world, const Engine::Object& anchor) {
    Engine::Object* parent = anchor.parent();
    _line = AddMark(world, parent, "HintLine", "hint_line", kLineSortingOrder);
    _shaft = AddMark(world, parent, "HintArrowShaft", "hint_shaft", kArrowSortingOrder);
    _head = AddMark(world, parent, "HintArrowHead", "hint_head", kArrowSortingOrder);
    _count = AddMark(world, parent, "HintCount", "hint_count_1", kCountSortingOrder);
}

void HintView::Show(Engine::World& world, const Engine::Object& anchor, const BoardView& view, Engine::Vec3 from,
                    Engine::Vec3 to, int cells) {
    if (!_line || !_shaft || !_head || !_count) Build(world, anchor);
    const Engine::Vec3 span = to - from;
    const float length = span.Length();
    // Also keeps the division by length below from dividing by zero.
    if (length <= 0 || cells <= 0) {
        Hide();
        return;
    }
    const Engine::Vec3 direction = span / length;
    // Both points lie on one line of the board, so comparing the two components settles the axis
    // even with a little rounding in the other.
    const bool vertical = std::fabs(direction.y) > std::fabs(direction.x);
    // Right gives 0 degrees, up 90, left 180 and down -90, so the arrow pictures must point along
    // positive x when unrotated.
    const float degrees = std::atan2(direction.y, direction.x) * kDegreesPerRadian;
    const Engine::Vec3 centre = view.Centre();

    // The outline picture, lying along x, is stretched over the cells of a line, ring included.
    const float linePictureLength = std::max(_line->sprite.worldSize().x, 1e-3f);
    // The picture's own width is divided out, so the outline keeps its length when the picture is
    // replaced by one of another size.
    const float lineScale =
        static_cast<float>(BoardGeometry::kRingCells) * BoardGeometry::kCellUnits / linePictureLength;
    // Across the line the outline takes the tile's coordinate, along it the board's centre, so it
    // covers the whole line wherever the tile stands.
    Place(*_line, vertical ? Engine::Vec3{from.x, centre.y, 0} : Engine::Vec3{centre.x, from.y, 0},
          vertical ? 90.0f : 0.0f, {lineScale, 1, 1});

    // The tip lies 0.3 beyond the end cell's centre and the head is 0.6 long, so the head's own
    // centre falls exactly on that cell's centre. Changing one constant alone moves the head off
    // it.
    const Engine::Vec3 tip = to + direction * kTipBeyondCentre;
    const Engine::Vec3 headCentre = tip - direction * (kHeadLength / 2);
    Place(*_head, headCentre, degrees, {kHeadLength, kHeadLength, 1});
    // The shaft stops at the middle of the head, not at its back edge, so no gap shows between
    // them. For a drag of 2 units it is 2 long and centred 1 unit from the start.
    const float shaftLength = std::max(0.0f, Engine::Vec3::Distance(from, headCentre));
    const float shaftPictureLength = _shaft->sprite.worldSize().x;
    // A picture without width gives a scale of zero instead of a division by zero.
    Place(*_shaft, (from + headCentre) / 2, degrees,
          {shaftPictureLength > 0 ? shaftLength / shaftPictureLength : 0, kShaftThickness, 1});

    if (cells > kMostCells) {  // no badge says more; the arrow still shows how far
        _count->SetEnabled(false);
        return;
    }
    _count->sprite = Engine::AssetCatalog::Current().GetSprite("hint_count_" + std::to_string(cells));
    // The badge goes to the right of a column and above a row. For a drag from (0, 0) to (0, 2) it
    // sits at (0.72, 1).
    const Engine::Vec3 aside = vertical ? Engine::Vec3{kCountAside, 0, 0} : Engine::Vec3{0, kCountAside, 0};
    const float countPictureSize = std::max(_count->sprite.worldSize().x, 1e-3f);
    // One factor taken from the width serves both axes, so the badge keeps its proportions.
    const float countScale = kCountSize / countPictureSize;
    Place(*_count, (from + to) / 2 + aside, 0, {countScale, countScale, 1});
}

void HintView::Hide() {
    // Marks not yet made are skipped, so HintGuide can park its dot, and hide the marks with it,
    // before any hint was shown.
    for (Engine::Ref<Engine::SpriteRenderer>* mark : {&_line, &_shaft, &_head, &_count})
        if (*mark && (*mark)->enabled()) (*mark)->SetEnabled(false);
}

}  // namespace Game
