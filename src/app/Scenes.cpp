// Registers every scene of the app by name.
#include "app/Scenes.h"

#include <string>

#include "app/GameScene.h"
#include "app/LogoScene.h"

namespace App {

void RegisterScenes(Engine::World& world) {
    world.RegisterScene(kLogoScene, [](Engine::World& w) { BuildLogoScene(w); });
    world.RegisterScene(kGameScene, BuildGameScene);
}

}  // namespace App
