// Building the tutorial card and remembering its first showing.
#include "game/ui/TutorialCard.h"

#include <string>

#include "framework/services/LocalizedText.h"
#include "game/uikit/UiKit.h"
#include "platform/objects/Object.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchTarget.h"

namespace Game {
namespace {

constexpr Engine::Vec2 kCentre{0.5f, 0.5f};
constexpr Engine::Vec2 kEverywhere{4000, 4000};  // canvas pixels: wider than any screen around the picture
constexpr float kCaptionFont = 30;
constexpr Engine::Vec2 kCaptionSize{1000, 96};
constexpr float kCaptionGap = 16;  // between the picture and its caption
constexpr float kCloseSize = 140;
constexpr Engine::Color kCaptionBacking{0.09f, 0.11f, 0.22f, 0.88f};

}  // namespace

void BuildTutorialCard(Engine::Image& picture, const std::function<void()>& close) {
    Engine::Object& card = picture.object();
    const auto* frame = card.GetComponent<Engine::RectTransform>();
    const Engine::Vec2 size = frame ? frame->sizeDelta : Engine::Vec2{};
    // Over the picture, invisible: a tap anywhere closes the tutorial.
    Engine::Image& catcher = Ui::AddImage(card, "TapToClose", "", kCentre, {0, 0}, kEverywhere);
    catcher.color = catcher.color.WithAlpha(0);
    catcher.object().AddComponent<Engine::Button>().onClick.AddListener(close);
    card.AddComponent<Engine::Modal>(close);  // and so does the back key

    Engine::Image& backing = Ui::AddImage(card, "CaptionBacking", "", kCentre,
                                          {0, -size.y / 2 - kCaptionSize.y / 2 - kCaptionGap}, kCaptionSize);
    backing.color = kCaptionBacking;
    backing.raycastTarget = false;
    // Inset from the strip's ends: a shrunk line drawn at a whole pixel size may come out a little wider.
    Engine::Text& caption = Ui::AddLabel(backing.object(), "Caption", std::string(kTutorialText), kCaptionFont, kCentre,
                                         {0, 0}, {kCaptionSize.x - 80, kCaptionSize.y}, Ui::kPaper);
    caption.raycastTarget = false;
    caption.shrinkToFit = true;  // a longer translation still fits its backing
    caption.object().AddComponent<Korvo::LocalizedText>("tutorial.caption");
    Ui::AddRoundButton(card, "Close", "icon_close", kCentre, {size.x / 2 - kCloseSize / 3, size.y / 2 - kCloseSize / 3},
                       kCloseSize, close)
        .object()
        .AddComponent<Engine::TouchTarget>();
}

bool TakeFirstTutorial(int level) {
    if (level != 1) return false;
    Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
    if (!prefs || prefs->GetBool(kTutorialShownKey, false)) return false;
    prefs->SetBool(kTutorialShownKey, true);
    prefs->Flush();
    return true;
}

}  // namespace Game
