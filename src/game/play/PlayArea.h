// Builders for the play screen: tile templates, the definitions holder, the main camera and the play area.
#pragma once

#include "game/model/BoardGeometry.h"
#include "platform/objects/Math.h"

namespace Engine {
class Button;
class Camera;
class Image;
class Object;
class World;
}  // namespace Engine

namespace Game {

class GameDefine;
class GameplayControl;
class TargetZoom;

// World layout: a cell of the board is one world unit, and the camera shows BoardGeometry's view on the
// 1080x1920 reference screen, so the board with its ring fills the width.
inline constexpr float kCameraOrthographicSize = BoardGeometry::kViewHeight / 2;
inline constexpr Engine::Vec3 kBoardPosition{0, -1.2f, 0};
inline constexpr Engine::Vec3 kTargetPicturePosition{0, 4.4f, 0};
inline constexpr float kTargetBackdropSide = BoardGeometry::kTargetBackdropSide;  // behind the unscaled picture
// Tile pictures are "tile_0" .. "tile_7", indexed by colour id.
inline constexpr int kTilePictureCount = 8;

// Board tile: SpriteRenderer, a 1x1 BoxCollider2D and Block.
void BuildBlockTemplate(Engine::Object& root);
// Target cell: SpriteRenderer at a third of the tile size, and Cell.
void BuildCellTemplate(Engine::Object& root);

// "GameDefine" with both templates and the tile pictures from the asset catalog. Creating it loads the
// saved progress and the stage index.
GameDefine& BuildGameDefine(Engine::World& world, Engine::Object* parent = nullptr);

// "Main Camera", tagged MainCamera, orthographic size kCameraOrthographicSize.
Engine::Camera& BuildMainCamera(Engine::World& world, Engine::Object* parent = nullptr);

struct PlayArea {
    GameplayControl* control = nullptr;
    Engine::Object* board = nullptr;
    Engine::Object* miniBoard = nullptr;
    Engine::Object* hintDot = nullptr;
    Engine::Image* stageClear = nullptr;
    Engine::Image* tutorial = nullptr;
    Engine::Button* undo = nullptr;
    Engine::Button* replay = nullptr;
    Engine::Button* hint = nullptr;
    Engine::Button* targetButton = nullptr;  // invisible, over the target picture: opens it large
    Engine::Button* redo = nullptr;
};

// The board and target picture objects, the hint dot and the GameplayControl under `screen`; the
// stage-clear banner, the tutorial picture and the undo, redo, replay and hint buttons (wired to the
// controller) under `canvas`, an object under a Canvas. The stage is built when the controller starts.
PlayArea BuildPlayArea(Engine::World& world, Engine::Object& screen, Engine::Object& canvas);

// The large target picture under `canvas`, given to the controller. Built after the screen's other
// controls, so it covers them (and takes their taps) while open; closed at first.
TargetZoom& AddTargetZoom(Engine::Object& canvas, GameplayControl& control);

}  // namespace Game
