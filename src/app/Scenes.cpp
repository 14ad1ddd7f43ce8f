// Registers every scene of the app by name.
#include "app/Scenes.h"

#include <string>

#include "app/LogoScene.h"
#include "framework/ui/KorvoToastTemplate.h"
#include "platform/AssetCatalog.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/TemplateCatalog.h"
#include "platform/Text.h"

namespace App {
namespace {

// Stands in for the game scene until it lands: a board of tile sprites, a title and a marker that
// follows the pointer, so the driver's drawing and input can be seen working.
class PointerMarker : public Engine::Component {
public:
    void Update() override {
        const Engine::Input& input = world().input();
        if (!input.GetMouseButton(0)) return;
        if (Engine::Camera* camera = Engine::Camera::main(world()))
            object().SetPosition(camera->ScreenToWorldPoint(Engine::Vec3(input.mousePosition())));
    }
};

void BuildPlaceholderScene(Engine::World& world) {
    Engine::AssetCatalog& assets = Engine::AssetCatalog::Current();
    Engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = Engine::Camera::kMainCameraTag;
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.backgroundColor = {0.13f, 0.16f, 0.22f, 1};
    camera.orthographicSize = 7;  // the six tiles fit the portrait width

    constexpr int kSide = 6;
    constexpr float kSpacing = 1.1f;
    Engine::Object& board = world.CreateObject("Board");
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            Engine::Object& tile = world.CreateObject("Tile", &board);
            tile.localPosition = {(static_cast<float>(column) - 2.5f) * kSpacing, (static_cast<float>(row) - 2.5f) * kSpacing};
            tile.AddComponent<Engine::SpriteRenderer>(assets.GetSprite("tile_" + std::to_string((row + column) % 6)));
        }
    Engine::Object& marker = world.CreateObject("Pointer");
    auto& markerSprite = marker.AddComponent<Engine::SpriteRenderer>(assets.GetSprite("hint_dot"));
    markerSprite.sortingOrder = 10;
    marker.AddComponent<PointerMarker>();

    Engine::Object& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Engine::Canvas>();
    Engine::Object& title = world.CreateObject("Title", &canvasObject);
    title.AddComponent<Engine::RectTransform>().Place({0.5f, 1}, {0, -160}, {900, 140});
    auto& text = title.AddComponent<Engine::Text>("Tileloop", 96);
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.bold = true;
}

}  // namespace

void RegisterScenes(Engine::World& world) {
    // Templates the settings record names.
    Engine::TemplateCatalog::Current().Register(std::string(Korvo::kToastTemplateName), Korvo::BuildKorvoToastTemplate);
    world.RegisterScene(kLogoScene, [](Engine::World& w) { BuildLogoScene(w); });
    world.RegisterScene(kGameScene, BuildPlaceholderScene);
}

}  // namespace App
