// Applies the play layout: camera, target picture, world backdrops and the canvas's controls.
#include "game/play/PlayScreenLayout.h"

#include <tuple>

#include "ads/AdvertisementManager.h"
#include "game/play/BoardView.h"
#include "platform/input/Camera.h"
#include "platform/ui/TouchTarget.h"
#include "platform/world/World.h"

namespace Game {
namespace {

constexpr float kCaptionHeight = 64;  // of a counter's rect, over its number

// An unset reference is skipped, so a screen without one of the controls still gets the others
// laid out.
void Put(const Engine::Ref<Engine::RectTransform>& rect, const Engine::Rect& at) {
    if (rect) rect->Place({0, 0}, {at.x, at.y}, {at.width, at.height});
}

}  // namespace

// Comparing the inputs each frame keeps the layout work to the frames where the screen, the banner
// or the canvas scale changed. `_laidOut` stays false until a Refresh gets past its canvas check,
// so the first layout is retried every frame until then.
void PlayScreenLayout::LateUpdate() {
    if (const Inputs now = Current(); !_laidOut || !(now == _applied)) Refresh();
}

PlayScreenLayout::Inputs PlayScreenLayout::Current() const {
    const Engine::Canvas* canvas = parts.canvas.get();
    return {world().screenSize, Korvo::AdvertisementManager::BannerSlot(), canvas ? canvas->scaleFactor() : 0};
}

void PlayScreenLayout::Refresh() {
    const Engine::Canvas* canvas = parts.canvas.get();
    // The scale is a divisor below. Returning before `_applied` is stored leaves the old inputs in
    // place, so LateUpdate tries again next frame.
    if (!canvas || canvas->scaleFactor() <= 0) return;
    _applied = Current();
    _laidOut = true;
    const float scale = _applied.canvasScale;
    PlayLayoutInput input;
    input.canvas = canvas->size();
    // From screen pixels to canvas pixels: a banner 100 high at scale 0.5 takes 200 of the canvas.
    const float banner = _applied.banner.height / scale;
    if (_applied.banner.position == Engine::AdBannerPosition::Top)
        input.bannerTop = banner;
    else
        input.bannerBottom = banner;
    // Both minimums are fixed sizes on the screen, so they grow in canvas pixels as the scale
    // shrinks: 16 at scale 0.5 becomes 32.
    input.minTargetCell = kMinTargetCellPixels / scale;
    input.minButton = Engine::kFingerPixels / scale;
    _layout = ComputePlayLayout(input);
    Apply(scale);
}

void PlayScreenLayout::Apply(float canvasScale) {
    const PlayLayout& l = _layout;
    Put(parts.pause, l.pause);
    Put(parts.tutorial, l.tutorial);
    Put(parts.sound, l.sound);
    Put(parts.undo, l.undo);
    Put(parts.redo, l.redo);
    Put(parts.replay, l.replay);
    Put(parts.hint, l.hint);
    Put(parts.targetButton, l.target);
    for (const auto& [caption, number, rect] : {std::tuple{parts.stageCaption, parts.stageNumber, l.stageCounter},
                                                std::tuple{parts.moveCaption, parts.moveNumber, l.moveCounter}}) {
        // y grows upwards, so the caption is measured down from the rect's top: for a rect at y
        // 100 and 160 high it starts at 196, and the number keeps the 96 below it.
        Put(caption, {rect.x, rect.y + rect.height - kCaptionHeight, rect.width, kCaptionHeight});
        Put(number, {rect.x, rect.y, rect.width, rect.height - kCaptionHeight});
    }
    PlaceWorld(canvasScale);
}

// The camera is moved and zoomed so the board, which stays where it is in the world (one unit a
// cell), shows in its rectangle; drags, hit tests and hints keep working in world units.
void PlayScreenLayout::PlaceWorld(float canvasScale) {
    Engine::Camera* camera = Engine::Camera::main(world());
    Engine::Object* board = parts.board.get();
    if (!camera || !board) return;
    const PlayLayout& l = _layout;
    const Engine::Vec2 half = world().screenSize * 0.5f;
    const float pixelsPerUnit = l.boardCell * canvasScale;
    // The orthographic size is half the view's height in world units: 1920 screen pixels at 100
    // per unit give 9.6.
    camera->orthographicSize = world().screenSize.y / (2 * pixelsPerUnit);
    const Engine::Vec3 at = board->position();
    const Engine::Vec2 onScreen = l.board.center() * canvasScale;
    Engine::Object& eye = camera->object();
    // The camera moves opposite to where the board should appear: a board wanted 200 pixels above
    // the screen's centre, at 100 pixels per unit, puts the camera 2 units below it. The camera
    // keeps its own z.
    eye.SetPosition(
        {at.x - (onScreen.x - half.x) / pixelsPerUnit, at.y - (onScreen.y - half.y) / pixelsPerUnit, eye.position().z});

    // The authored scales are read once, before the lines below overwrite them; reading them again
    // on a later layout would multiply one zoom onto another.
    if (!_authoredKept) {
        if (parts.targetBackdrop) _backdropScale = parts.targetBackdrop->localScale;
        if (parts.background) _backgroundScale = parts.background->localScale;
        _authoredKept = true;
    }
    // At scale 1 a target cell covers kTargetCellSize * boardCell canvas pixels, so this ratio
    // brings it to targetCell whatever the camera's zoom.
    const float zoom = l.targetCell / (BoardView::kTargetCellSize * l.boardCell);
    // Converted only after the camera has its new size and position, because the result depends on
    // both.
    Engine::Vec3 target = camera->ScreenToWorldPoint(Engine::Vec3(l.target.center() * canvasScale));
    target.z = 0;
    if (Engine::Object* picture = parts.target.get()) {
        picture->SetPosition(target);
        picture->localScale = {zoom, zoom, 1};
    }
    if (Engine::Object* backdrop = parts.targetBackdrop.get()) {
        backdrop->SetPosition(target);
        backdrop->localScale = {_backdropScale.x * zoom, _backdropScale.y * zoom, _backdropScale.z};
    }
    // The background follows the camera and is stretched on each axis separately to fill the view:
    // a view twice as wide as `backgroundSize` doubles its authored x scale. The width check keeps
    // the division from a zero size.
    if (Engine::Object* background = parts.background.get(); background && parts.backgroundSize.x > 0) {
        const Engine::Rect view = camera->viewRect();
        background->SetPosition({view.x + view.width / 2, view.y + view.height / 2, 0});
        background->localScale = {_backgroundScale.x * view.width / parts.backgroundSize.x,
                                  _backgroundScale.y * view.height / parts.backgroundSize.y, _backgroundScale.z};
    }
}

}  // namespace Game
