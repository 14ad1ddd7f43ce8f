// Lays the play screen out for the screen's size and shape, around the banner's strip: the camera
// frames the board where the layout puts it, the target picture is placed and scaled, and the
// screen's buttons and counters are moved. Runs again whenever the screen or the banner changes.
#pragma once

#include "game/play/PlayLayout.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/objects/Object.h"
#include "platform/services/IAdNetworkSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Game {

class PlayScreenLayout : public Engine::Component {
  public:
    // The smallest target cell on the screen, in logical screen pixels (a desktop window's points).
    static constexpr float kMinTargetCellPixels = 16;

    struct Parts {
        Engine::Ref<Engine::Canvas> canvas;  // the play screen's canvas
        Engine::Ref<Engine::Object> board, target;
        Engine::Ref<Engine::Object> targetBackdrop;  // world picture, authored for an unscaled target
        Engine::Ref<Engine::Object> background;      // world picture, authored for backgroundSize
        Engine::Vec2 backgroundSize;
        Engine::Ref<Engine::RectTransform> stageCaption, stageNumber, moveCaption, moveNumber;
        Engine::Ref<Engine::RectTransform> pause, tutorial, sound, undo, replay, hint, targetButton, redo;
    };
    Parts parts;

    void LateUpdate() override;

    const PlayLayout& layout() const { return _layout; }

  private:
    struct Inputs {
        Engine::Vec2 screen;
        Engine::AdBannerSlot banner;
        float canvasScale = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Current() const;
    void Refresh();
    void Apply(float canvasScale);
    void PlaceWorld(float canvasScale);

    PlayLayout _layout;
    Inputs _applied;
    bool _laidOut = false;
    bool _authoredKept = false;
    Engine::Vec3 _backdropScale, _backgroundScale;
};

}  // namespace Game
