// The ribbon picture plus a localized caption on its gold box.
#include "game/uikit/StageClearBanner.h"

#include "game/uikit/PopupKit.h"
#include "game/uikit/UiKit.h"
#include "platform/assets/AssetCatalog.h"

namespace Game::Ui {
namespace {

// Where the words go on the 1024x320 picture: its gold box, less the rim, a little above the middle.
constexpr Engine::Vec2 kPictureSize{1024, 320};
constexpr Engine::Vec2 kCaptionOffset{0, 10};
constexpr Engine::Vec2 kCaptionSize{760, 140};
constexpr float kCaptionFontSize = 96;
constexpr Engine::Color kCaptionInk{0.45f, 0.18f, 0.0f, 1};  // deep brown on the gold

}  // namespace

Engine::Image* AddStageClearBanner(Engine::Object& parent, const std::string& name, Engine::Vec2 position,
                                   Engine::Vec2 size) {
    if (!Engine::AssetCatalog::Current().HasSprite("stage_clear")) return nullptr;
    Engine::Image& banner = AddImage(parent, name, "stage_clear", kCentre, position, size);
    banner.raycastTarget = false;
    const float scale = size.y / kPictureSize.y;
    // A label takes no touches and shrinks to fit its box, so a longer translation stays on the gold.
    Localized(AddLabel(banner.object(), "Caption", "STAGE CLEAR", kCaptionFontSize * scale, kCentre,
                       kCaptionOffset * scale, kCaptionSize * scale, kCaptionInk),
              "win.stageClear");
    return &banner;
}

}  // namespace Game::Ui
