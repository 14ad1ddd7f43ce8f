// Popup backdrop, panel and panel buttons.
#include "game/uikit/PopupKit.h"

#include <utility>

#include "game/uikit/PanelZoom.h"
#include "game/uikit/UiKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Game::Ui {

Engine::Button& AddPanelButton(Engine::Object& panel, const char* name, const char* icon, const char* label, float y,
                               std::function<void()> action) {
    return AddWideButton(panel, name, icon, label, kCentre, {0, y}, std::move(action));
}

Engine::Object& AddPopupFrame(Engine::Object& canvas, const char* name, Engine::Vec2 panelSize) {
    Engine::Object& popup = AddStretched(canvas, name);
    // AddFill makes a picture that takes no touches, so the flag has to be turned on here.
    AddFill(popup, "Backdrop", "", kShade).raycastTarget = true;
    AddImage(popup, "Panel", "panel", kCentre, {0, 0}, panelSize).raycastTarget = false;
    // The zoom scales the whole popup, backdrop included; it never goes below 1, so the backdrop
    // still covers its parent. While `panel` is zero, Fit returns without scaling.
    popup.AddComponent<PanelZoom>().panel = panelSize;
    return popup;
}

}  // namespace Game::Ui
