// Picture, label and button builders shared by the authored screens.
#include "game/uikit/UiKit.h"

#include <utility>

#include "game/uikit/DisabledLook.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Game::Ui {
namespace {

// A face of 100 canvas pixels gets an icon of 62.
constexpr float kIconShare = 0.62f;  // icon size as a share of its button face
constexpr Engine::Vec2 kWideButtonSize{620, 180};

// An empty name skips the catalog and gives an empty sprite, which AddFill needs for plain colour
// boxes and AddSoundButton for an icon whose picture is set later.
Engine::Sprite Picture(const std::string& name) {
    return name.empty() ? Engine::Sprite() : Engine::AssetCatalog::Current().GetSprite(name);
}

// The button on a face whose icon and label fade with it while it cannot be pressed.
Engine::Button& AddFaceButton(Engine::Image& face, std::function<void()> action) {
    face.object().AddComponent<Engine::CanvasGroup>();
    // No targetGraphic is set, so Button::Awake takes the Graphic on its own object: the face is
    // what gets tinted, not the icon or label.
    Engine::Button& button = face.object().AddComponent<Engine::Button>();
    button.onClick.AddListener(std::move(action));
    face.object().AddComponent<DisabledLook>();
    return button;
}

}  // namespace

Engine::Object& AddRect(Engine::Object& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 position,
                        Engine::Vec2 size) {
    Engine::Object& object = parent.world().CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>().Place(anchor, position, size);
    return object;
}

Engine::Object& AddStretched(Engine::Object& parent, const std::string& name) {
    Engine::Object& object = parent.world().CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>().StretchToParent();
    return object;
}

Engine::Image& AddImage(Engine::Object& parent, const std::string& name, const std::string& picture,
                        Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 size) {
    return AddRect(parent, name, anchor, position, size).AddComponent<Engine::Image>(Picture(picture));
}

Engine::Image& AddFill(Engine::Object& parent, const std::string& name, const std::string& picture,
                       Engine::Color color) {
    Engine::Image& image = AddStretched(parent, name).AddComponent<Engine::Image>(Picture(picture));
    image.color = color;
    // A full-rect image would otherwise take the touches meant for whatever lies under it. A
    // caller that wants that, such as AddPopupFrame, switches it on afterwards.
    image.raycastTarget = false;
    return image;
}

Engine::Text& AddLabel(Engine::Object& parent, const std::string& name, const std::string& text, float fontSize,
                       Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 size, Engine::Color color,
                       Engine::TextAnchor alignment) {
    Engine::Text& label = AddRect(parent, name, anchor, position, size).AddComponent<Engine::Text>(text, fontSize);
    label.color = color;
    label.alignment = alignment;
    label.bold = true;
    // This makes fontSize an upper limit: a long text is drawn smaller instead of running out of
    // `size`.
    label.shrinkToFit = true;
    // A label can lie over a button's face, so it must let the tap through to it.
    label.raycastTarget = false;
    return label;
}

Engine::Button& AddRoundButton(Engine::Object& parent, const std::string& name, const std::string& icon,
                               Engine::Vec2 anchor, Engine::Vec2 position, float size, std::function<void()> action) {
    Engine::Image& face = AddImage(parent, name, "button_round", anchor, position, {size, size});
    Engine::Image& symbol =
        AddImage(face.object(), "Icon", icon, {0.5f, 0.5f}, {0, 0}, {size * kIconShare, size * kIconShare});
    symbol.raycastTarget = false;
    // An enabled Image with no sprite would show as a plain box over the face.
    symbol.SetEnabled(!icon.empty());  // the sound switches set the picture later; a label may stand instead
    return AddFaceButton(face, std::move(action));
}

Engine::Button& AddSoundButton(Engine::Object& parent, Engine::Vec2 anchor, Engine::Vec2 position, float size,
                               std::function<void()> action) {
    // The action is copied here, not moved, because the icon's own listener takes it below; after
    // a move there might be nothing left for the icon to run.
    Engine::Button& face = AddRoundButton(parent, "SoundButton", "", anchor, position, size, action);
    // The icon takes the touches over its own area, so the face and the icon each run the action once.
    Engine::Object& iconObject = *face.object().FindChild("Icon");
    // AddRoundButton makes the "Icon" child and its Image even for an empty icon name, so both
    // lookups are dereferenced unchecked. Renaming that child there would break this method.
    Engine::Image& picture = *iconObject.GetComponent<Engine::Image>();
    // With an empty icon name AddRoundButton left the picture disabled and without touches; these
    // two lines undo both.
    picture.raycastTarget = true;
    picture.SetEnabled(true);
    Engine::Button& icon = iconObject.AddComponent<Engine::Button>();
    icon.onClick.AddListener(std::move(action));
    // The face keeps a separate Button, so a change to `interactable` or `onClick` on the returned
    // one does not alter the face's.
    return icon;
}

Engine::Button& AddWideButton(Engine::Object& parent, const std::string& name, const std::string& icon,
                              const std::string& label, Engine::Vec2 anchor, Engine::Vec2 position,
                              std::function<void()> action) {
    Engine::Image& face = AddImage(parent, name, "button_wide", anchor, position, kWideButtonSize);
    // 180 * 0.6 gives an icon of 108.
    const float iconSize = kWideButtonSize.y * 0.6f;
    // The anchor is also the pivot, so 50 is the gap to the icon's left edge: it covers x 50 to
    // 158 of the 620 wide face.
    AddImage(face.object(), "Icon", icon, {0, 0.5f}, {50, 0}, {iconSize, iconSize}).raycastTarget = false;
    // The box is centred at 310 + 64 = 374 and 440 wide, so it covers x 154 to 594: it starts
    // about where the icon ends and leaves 26 at the right.
    AddLabel(face.object(), "Label", label, 62, {0.5f, 0.5f}, {64, 4}, {440, 120}, kPaper);
    return AddFaceButton(face, std::move(action));
}

}  // namespace Game::Ui
