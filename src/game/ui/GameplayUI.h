// The play screen's labels and popups: it hears the board's reports, and holds the pause action.
#pragma once

#include "framework/core/SingletonComponent.h"
#include "game/play/BoardListener.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupWin.h"
#include "game/uikit/ToastAction.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Text.h"

namespace Game {

class GameplayControl;

class GameplayUI : public Korvo::SingletonComponent<GameplayUI>, public BoardListener {
  public:
    static constexpr float kRefusedToastSeconds = 3.0f;

    Engine::Ref<PopupWin> popupWin;
    Engine::Ref<PopupPause> popupPause;
    Engine::Ref<GameplayControl> control;     // the board whose stages this screen shows; wired with the scene
    Engine::Ref<Engine::Text> tStage;         // stage number
    Engine::Ref<Engine::Text> tStageCaption;  // "LEVEL", or "DAY" / "SEED" over a generated stage's name
    Engine::Ref<Engine::Text> tMove;          // move counter
    Ui::ToastAction showToast;                // wired with the scene: where a refused stage is told

    // Opens the pause popup while playing.
    void Pause();

    // Board reports.
    void OnStageStarted(int level) override;
    void OnStageRefused(int level) override;
    void OnMoveCountChanged(int moveCount) override;
    void OnWinPopupSoon() override;
    void OnWinPopupDue() override;

    void Awake() override { SetInstance(); }

  private:
    void ClosePopups();
};

}  // namespace Game
