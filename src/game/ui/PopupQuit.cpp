// Quit popup: its panel and its actions.
#include "game/ui/PopupQuit.h"

#include "game/ui/UiSound.h"
#include "game/uikit/PopupKit.h"
#include "game/uikit/UiKit.h"
#include "platform/app/Application.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"

namespace Game {

// Shows a question with two buttons and quits the app only when it is confirmed. The builder
// creates the popup, binds the buttons to its methods and leaves it inactive, so nothing shows
// until Open.
void PopupQuit::Open() { object().SetActive(true); }

void PopupQuit::Yes() {
    PlayEnterSound();
    Engine::Application::Current().Quit(0);
}

void PopupQuit::No() {
    PlayEnterSound();
    object().SetActive(false);
}

PopupQuit& BuildPopupQuit(Engine::Object& screen) {
    // No is passed here as the close action and again to the STAY button, so both ways play the
    // enter sound and hide the popup.
    PopupQuit& quit = Ui::AddPopup(screen, "PopupQuit", {860, 760}, &PopupQuit::No);
    Engine::Object& popup = quit.object();
    Ui::Localized(Ui::AddLabel(popup, "Title", "Quit the game?", 96, Ui::kCentre, {0, 200}, {760, 150}), "quit.title");
    Ui::Localized(Ui::AddPanelButton(popup, "Stay", "icon_play", "STAY", -10, Ui::Call(quit, &PopupQuit::No)),
                  "quit.stay");
    Ui::Localized(Ui::AddPanelButton(popup, "Quit", "icon_close", "QUIT", -230, Ui::Call(quit, &PopupQuit::Yes)),
                  "quit.quit");
    popup.SetActive(false);
    return quit;
}

}  // namespace Game
