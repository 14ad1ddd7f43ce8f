// Daily and endless entries on the menu.
#include "game/ui/DailyMenuEntry.h"

#include "game/daily/DailyRecord.h"
#include "game/daily/GeneratedStages.h"
#include "game/daily/Today.h"
#include "game/ui/ResultText.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Game {

// Keeps the menu's daily and endless entries in step with the stage builder. Update polls
// readiness and calls Refresh when it differs from what is shown; OnEnable refreshes on each
// visit. A request for the endless popup from another screen travels as a flag that the next
// OnEnable consumes.
void DailyMenuEntry::OnEnable() {
    if (popupEndless && !_openEndless) popupEndless->Close();
    if (popupEndless && _openEndless) popupEndless->Open();
    _openEndless = false;
    // A new day's stage is requested only once the present one is ready; until then the earlier
    // request stands.
    if (stages && stages->dailyDate() != Today() && stages->dailyReady()) stages->PrepareDaily(Today());
    Refresh();
}

void DailyMenuEntry::Daily() {
    // The D key calls this directly, so the button's interactable state alone would not stop an
    // unready stage.
    if (!stages || !stages->dailyReady()) return;
    PlayEnterSound();
    stages->PlayDaily();
}

void DailyMenuEntry::Endless() {
    PlayEnterSound();
    if (popupEndless) popupEndless->Open();
}

void DailyMenuEntry::EndlessFromElsewhere() {
    PlayEnterSound();
    // Set before the window opens, because OnEnable reads and clears it.
    _openEndless = true;
    WindowManager::OpenWindow(WindowName::GW_MENU);
}

void DailyMenuEntry::Update() {
    // Runs ahead of the modal check, so the entry follows the build even under a popup.
    if ((stages && stages->dailyReady()) != _shownReady) Refresh();
    if (!world().modals().empty()) return;  // the endless popup or another cover takes the keys
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (press.key == Engine::Key::D) Daily();
        if (press.key == Engine::Key::E) Endless();
    }
}

void DailyMenuEntry::Refresh() {
    const bool ready = stages && stages->dailyReady();
    std::string status = Ui::TextOf("daily.building", "Today's stage is being made...");
    std::string streak;
    if (ready) {
        const LevelResults days = DailyRecord::LoadResults();
        // Looks up the stage's own date rather than Today(), so after midnight the label still
        // describes the stage that Daily would play.
        const std::optional<LevelResult> best = days.Best(DateLevelId(stages->dailyDate()));
        status = best ? Ui::WithValue(Ui::TextOf("daily.solved", "Solved today {0}"), StarText(best->stars))
                      : Ui::TextOf("daily.ready", "Today's stage is ready");
        streak = Ui::CountText("daily.streak", SolvedStreak(days, stages->dailyDate()), "Streak: {0} days",
                               "Streak: {0} day");
    }
    // Without this, Update would see a difference and reload the results every frame.
    _shownReady = ready;
    if (bDaily) bDaily->interactable = ready;
    if (tDaily) tDaily->text = status;
    if (tStreak) tStreak->text = streak;
    if (ready) Engine::Log::Info("Daily entry: " + status + "; " + streak);
}

// D plays at once, while E goes through the menu, whose OnEnable opens the popup.
void DailyKeys::Update() {
    if (!menuEntry || !world().modals().empty()) return;
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (press.key == Engine::Key::D) menuEntry->Daily();
        if (press.key == Engine::Key::E) menuEntry->EndlessFromElsewhere();
    }
}

}  // namespace Game
