// Play screen objects and tile templates, laid out for the 1080x1920 reference screen.
#include "game/play/PlayArea.h"

#include <functional>
#include <string>
#include <utility>

#include "game/definitions/GameDefine.h"
#include "game/play/Block.h"
#include "game/play/Cell.h"
#include "game/play/GameplayControl.h"
#include "game/play/TargetZoom.h"
#include "game/uikit/StageClearBanner.h"
#include "game/uikit/UiKit.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/input/BoxCollider2D.h"
#include "platform/input/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/world/World.h"

namespace Game {
namespace {

// Sorting orders decide what covers what: tiles and target cells at 1, the cursor frame at 4, the
// hint marker at 5. A marker on the cell under the cursor therefore stays visible over the frame.
constexpr int kTileSortingOrder = 1;
constexpr int kHintDotSortingOrder = 5;
constexpr float kHintMarkerScale = 0.9f;  // of a cell: the ring sits just inside the tile's edge
constexpr int kCursorSortingOrder = 4;    // over the tiles and the ring shade
// The cursor is a thick frame on the cell's edge: black outside, white inside, so one of the two stands
// out on every tile colour (white tiles included). Widths in cells.
constexpr float kCursorOuter = 0.12f;
// The white band begins where the black one ends, so the whole frame takes 0.12 + 0.07 = 0.19 of a
// cell on each side and leaves 0.62 of the tile's picture clear between them.
constexpr float kCursorInner = 0.07f;
// Canvas pixels: three round buttons along the bottom edge.
constexpr float kButtonSize = 180;
constexpr float kButtonRowY = 130;
constexpr Engine::Vec2 kCentre{0.5f, 0.5f};
constexpr float kZoomCell = 130;  // the large target's cells, before TargetZoom fits them to the screen

// `x` counts from the middle of the canvas's bottom edge, so negative values lie to the left.
Engine::Button& AddButton(Engine::Object& canvas, const char* name, const char* icon, float x,
                          std::function<void()> action) {
    return Ui::AddRoundButton(canvas, name, icon, {0.5f, 0}, {x, kButtonRowY}, kButtonSize, std::move(action));
}

// Four bars along the edges of a one-cell square, `inset` cells in from them and `width` wide.
void AddFrameBars(Engine::World& world, Engine::Object& marker, float inset, float width, Engine::Color colour) {
    const Engine::Sprite square = Engine::AssetCatalog::Current().GetSprite("fade");
    const Engine::Vec2 pixels = square.worldSize();
    // For the white frame, inset 0.12 and width 0.07 give a middle line at 0.5 - 0.12 - 0.035 =
    // 0.345 and a length of 0.76. All four bars run the full length and overlap in the corners;
    // that stays invisible with an opaque colour, but a translucent one would show darker corners.
    const float middle = 0.5f - inset - width / 2;  // from the centre to the bar's middle line
    const float length = 1 - 2 * inset;
    const struct {
        Engine::Vec3 at;
        Engine::Vec2 size;
    } bars[] = {{{0, middle, 0}, {length, width}},
                {{0, -middle, 0}, {length, width}},
                {{-middle, 0, 0}, {width, length}},
                {{middle, 0, 0}, {width, length}}};
    for (const auto& bar : bars) {
        Engine::Object& piece = world.CreateObject("Bar", &marker);
        auto& renderer = piece.AddComponent<Engine::SpriteRenderer>(square);
        renderer.sortingOrder = kCursorSortingOrder;
        renderer.color = colour;
        piece.localPosition = bar.at;
        // Dividing by the sprite's own world size makes the bar come out in cells whatever the
        // picture's resolution: a sprite 0.5 units wide needs scale 2 to span one cell.
        piece.localScale = {bar.size.x / pixels.x, bar.size.y / pixels.y, 1};
    }
}

void AddCursorFrame(Engine::World& world, Engine::Object& marker) {
    // The two sets of bars touch without overlapping, so they can share one sorting order.
    AddFrameBars(world, marker, 0, kCursorOuter, Engine::Color{0, 0, 0, 1});
    AddFrameBars(world, marker, kCursorOuter, kCursorInner, Engine::Color::White());
}

}  // namespace

void BuildBlockTemplate(Engine::Object& root) {
    root.AddComponent<Engine::SpriteRenderer>(Engine::AssetCatalog::Current().GetSprite("tile_0")).sortingOrder =
        kTileSortingOrder;
    // The collider covers a whole one-unit cell, leaving no dead gaps between neighbouring tiles.
    root.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{1, 1});
    root.AddComponent<Block>();
}

void BuildCellTemplate(Engine::Object& root) {
    // The scale sits on the root, so the same tile pictures serve the board and the small target.
    // A target cell gets no collider, unlike a board tile.
    root.localScale = {BoardGeometry::kTargetCellUnits, BoardGeometry::kTargetCellUnits, 1};
    root.AddComponent<Engine::SpriteRenderer>(Engine::AssetCatalog::Current().GetSprite("tile_0")).sortingOrder =
        kTileSortingOrder;
    root.AddComponent<Cell>();
}

// The result is carried out of the lambda through a pointer, so this relies on `Build` having run
// the lambda before it returns.
GameDefine& BuildGameDefine(Engine::World& world, Engine::Object* parent) {
    GameDefine* definitions = nullptr;
    world.Build([&] {
        Engine::Object& object = world.CreateObject("GameDefine", parent);
        definitions = &object.AddComponent<GameDefine>();
        definitions->blockTemplate = BuildBlockTemplate;
        definitions->cellTemplate = BuildCellTemplate;
        // Ascending order matters: a picture's place in the list is its colour id.
        for (int id = 0; id < kTilePictureCount; ++id)
            definitions->listBlockSprites.push_back(
                Engine::AssetCatalog::Current().GetSprite("tile_" + std::to_string(id)));
    });
    return *definitions;
}

Engine::Camera& BuildMainCamera(Engine::World& world, Engine::Object* parent) {
    Engine::Object& object = world.CreateObject("Main Camera", parent);
    object.tag = Engine::Camera::kMainCameraTag;
    // Set back along z from the board, whose dragged tiles are kept at z 0.
    object.localPosition = {0, 0, -10};
    Engine::Camera& camera = object.AddComponent<Engine::Camera>();
    // This is half the visible height in world units, which is why the conversion to canvas pixels
    // in `BuildPlayArea` divides by twice the value.
    camera.orthographicSize = kCameraOrthographicSize;
    return camera;
}

PlayArea BuildPlayArea(Engine::World& world, Engine::Object& screen, Engine::Object& canvas) {
    PlayArea area;
    world.Build([&] {
        area.board = &world.CreateObject("Board", &screen);
        area.board->localPosition = kBoardPosition;
        area.miniBoard = &world.CreateObject("MiniBoard", &screen);
        area.miniBoard->localPosition = kTargetPicturePosition;

        area.hintDot = &world.CreateObject("HintDot", &screen);
        area.hintDot->AddComponent<Engine::SpriteRenderer>(Engine::AssetCatalog::Current().GetSprite("hint_marker"))
            .sortingOrder = kHintDotSortingOrder;
        area.hintDot->localScale = {kHintMarkerScale, kHintMarkerScale, 1};
        area.hintDot->SetPosition(HintGuide::kHintDotParking);

        Engine::Object& cursor = world.CreateObject("Cursor", &screen);
        AddCursorFrame(world, cursor);

        Engine::Object& controlObject = world.CreateObject("GameplayControl", &screen);
        GameplayControl& control = controlObject.AddComponent<GameplayControl>();
        area.control = &control;
        // The click handlers capture this handle, not the controller's reference. The buttons live
        // under `canvas` and the controller under `screen`, so either may go first; a tap after
        // the controller is gone then does nothing.
        const Engine::Ref<GameplayControl> ref(control);

        // The four buttons stand at -345, -115, 115 and 345: steps of 230, a 180-pixel button plus
        // a 50-pixel gap, the same spacing PlayLayout uses at its reference size.
        area.undo = &AddButton(canvas, "UndoButton", "icon_undo", -345, [ref] {
            if (ref) ref->Undo();
        });
        // Undo's arrow turned the other way.
        area.redo = &AddButton(canvas, "RedoButton", "icon_undo", -115, [ref] {
            if (ref) ref->Redo();
        });
        // Negating the scale keeps whatever size the icon was given, and only the icon is
        // mirrored, not the button around it.
        if (Engine::Object* icon = area.redo->object().FindChild("Icon")) icon->localScale.x = -icon->localScale.x;
        // A fresh stage has no undone move to repeat.
        area.redo->interactable = false;
        area.replay = &AddButton(canvas, "ReplayButton", "icon_replay", 115, [ref] {
            if (ref) ref->Replay();
        });
        area.hint = &AddButton(canvas, "HintButton", "icon_hint", 345, [ref] {
            if (ref) ref->RequestHintAd();
        });
        // Over the target picture of the reference layout until a PlayScreenLayout moves it.
        const float pixelsPerUnit = 1920 / (2 * kCameraOrthographicSize);
        // World sizes become canvas pixels here. The tap area matches the picture because the
        // camera looks at the world's origin and the image is anchored to the canvas centre: 4.4
        // units up becomes 4.4 times `pixelsPerUnit` pixels up.
        const float tapSide = kTargetBackdropSide * pixelsPerUnit;
        Engine::Image& tapArea = Ui::AddImage(canvas, "TargetButton", "", kCentre,
                                              {0, kTargetPicturePosition.y * pixelsPerUnit}, {tapSide, tapSide});
        tapArea.color = Engine::Color::White().WithAlpha(0);  // drawn by nobody, tapped on
        area.targetButton = &tapArea.object().AddComponent<Engine::Button>();
        area.targetButton->onClick.AddListener([ref] {
            if (ref) ref->ShowTargetLarge();
        });
        area.stageClear = Ui::AddStageClearBanner(canvas, "StageClear", {0, 0}, {1024, 320});
        area.tutorial = &Ui::AddImage(canvas, "Tutorial", "tutorial", kCentre, {0, 0}, {900, 900});

        // The list is positional, so its order must follow the members of `SceneObjects`. The
        // large target does not exist yet; `AddTargetZoom` supplies it later.
        control.Attach({area.board,
                        area.miniBoard,
                        area.hintDot,
                        area.stageClear,
                        area.tutorial,
                        area.undo,
                        area.replay,
                        area.hint,
                        &cursor,
                        {},
                        area.redo});
    });
    return area;
}

// Call this after `BuildPlayArea`, because it extends the set of objects already attached to the
// controller.
TargetZoom& AddTargetZoom(Engine::Object& canvas, GameplayControl& control) {
    Engine::Object& root = Ui::AddStretched(canvas, "TargetZoom");
    TargetZoom& zoom = root.AddComponent<TargetZoom>();
    Engine::Image& dim = Ui::AddFill(root, "Backdrop", "", Ui::kShade);
    dim.raycastTarget = true;  // every tap lands here: it closes the view and reaches nothing below
    // One handler serves both the backdrop's tap and the back action, so the two ways of closing
    // cannot drift apart.
    const std::function<void()> close = [ref = Engine::Ref<GameplayControl>(control)] {
        if (ref) ref->CloseTargetLarge();
    };
    dim.object().AddComponent<Engine::Button>().onClick.AddListener(close);
    root.AddComponent<Engine::Modal>(close);  // back closes it too
    const float side = kZoomCell * static_cast<float>(kStageSize);
    // Scales the backdrop by the same ratio to its picture as in the small target, so the border
    // keeps its proportions: a backdrop 1.1 times the small picture would be 1.1 times `side`
    // here.
    const float backdrop = side * kTargetBackdropSide / (BoardView::kTargetCellSize * kStageSize);
    Engine::Image& panel = Ui::AddImage(root, "Panel", "level_button", kCentre, {0, 0}, {backdrop, backdrop});
    panel.color = Ui::kTargetBackdrop;
    // The panel and its cells ignore taps, so touching the picture itself also reaches the
    // backdrop and closes the view.
    panel.raycastTarget = false;
    zoom.panel = panel.object();
    for (int row = 0; row < kStageSize; ++row) {
        for (int column = 0; column < kStageSize; ++column) {
            // Gives the cell's centre measured from the panel's centre, with row 0 at the top. On
            // a 5 by 5 stage `side` would be 650, putting column 0 at 65 - 325 = -260 and row 0 at
            // 325 - 65 = 260.
            const Engine::Vec2 at{(static_cast<float>(column) + 0.5f) * kZoomCell - side / 2,
                                  side / 2 - (static_cast<float>(row) + 0.5f) * kZoomCell};
            Engine::Image& cell =
                Ui::AddImage(panel.object(), "Large_" + std::to_string(column) + "_" + std::to_string(row), "tile_0",
                             kCentre, at, {kZoomCell, kZoomCell});
            cell.raycastTarget = false;
            // Cells are stored row by row, so the one at (column, row) has index row *
            // `kStageSize` + column; swapping the loops would transpose that order.
            zoom.cells.emplace_back(cell);
        }
    }
    // Starts from the controller's present objects and changes one member, so attaching again
    // keeps the board, buttons and the rest.
    GameplayControl::SceneObjects objects = control.objects();
    objects.targetZoom = zoom;
    control.Attach(objects);
    // Hidden only once it is complete and attached; the view starts closed.
    root.SetActive(false);
    return zoom;
}

}  // namespace Game
