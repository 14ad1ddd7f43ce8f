// Registers every scene of the app by name.
#include "app/Scenes.h"

#include <string>

#include "app/GameScene.h"
#include "app/LogoScene.h"
#include "framework/popups/KorvoToastTemplate.h"
#include "framework/popups/RateDialogTemplate.h"
#include "platform/assets/TemplateCatalog.h"

namespace App {

void RegisterScenes(Engine::World& world) {
    // Templates the settings record names.
    Engine::TemplateCatalog::Current().Register(std::string(Korvo::kToastTemplateName), Korvo::BuildKorvoToastTemplate);
    Engine::TemplateCatalog::Current().Register(std::string(Korvo::kRateDialogTemplateName),
                                                Korvo::BuildRateDialogTemplate);
    world.RegisterScene(kLogoScene, [](Engine::World& w) { BuildLogoScene(w); });
    world.RegisterScene(kGameScene, BuildGameScene);
}

}  // namespace App
