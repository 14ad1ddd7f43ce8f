// The authored start-up scene.
#include "app/LogoScene.h"

#include "ads/setup/AdvertisementObject.h"
#include "analytics/AnalyticsManager.h"
#include "app/LogoAnimation.h"
#include "backend/BackEndSetup.h"
#include "framework/animation/AnimationCue.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KeepAcrossScenes.h"
#include "framework/services/GDPRManager.h"
#include "framework/services/TransparencyManager.h"
#include "framework/startup/LogoSceneManager.h"
#include "framework/startup/ManagersBundle.h"
#include "game/ui/KeyboardFocus.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace App {

void BuildLogoScene(Engine::World& world, std::shared_ptr<const Korvo::KorvoSettings> settings) {
    // First, so work handed to the main thread is taken from the first frame on; kept for the whole run.
    Engine::Object& dispatcher = world.CreateObject("Dispatcher");
    dispatcher.AddComponent<Korvo::Dispatcher>();
    dispatcher.AddComponent<Korvo::KeepAcrossScenes>();

    // The screen: dropped with the scene. The splash is created next to the background.
    Engine::Object& canvas = world.CreateObject("LogoCanvas");
    canvas.AddComponent<Engine::Canvas>();
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    // The consent dialog and the rate prompt over the logo take the keyboard too.
    world.CreateObject("Keyboard").AddComponent<Game::KeyboardFocus>();

    Engine::Object& background = world.CreateObject("Background", &canvas);
    background.AddComponent<Engine::RectTransform>().StretchToParent();
    auto& backgroundImage = background.AddComponent<Engine::Image>();

    Engine::Object& logo = world.CreateObject("Logo", &canvas);
    logo.AddComponent<Engine::RectTransform>().Place({0.5f, 0.5f}, {0, 80}, {720, 720});
    auto& logoImage = logo.AddComponent<Engine::Image>();
    logoImage.raycastTarget = false;

    Engine::Object& sound = world.CreateObject("LogoSound");
    auto& audioSource = sound.AddComponent<Engine::AudioSource>();
    audioSource.playOnAwake = false;
    auto& cue = sound.AddComponent<Korvo::AnimationCue>();
    cue.logoSound = audioSource;

    auto& animation = logo.AddComponent<LogoAnimation>();
    animation.logo = logoImage;
    animation.cue = cue;

    // The controller's object survives the scene change, with the consent manager and, later,
    // the managers bundle below it.
    Engine::Object& controllerObject = world.CreateObject(std::string(Korvo::LogoSceneManager::kObjectName));
    auto& controller = controllerObject.AddComponent<Korvo::LogoSceneManager>();
    controller.ManagersTemplate = Korvo::ManagersBundleTemplate(
        {Korvo::BuildAdvertisementObject, Korvo::AddAnalyticsManager, Korvo::AddBackEndManagers});
    controller.settings_Dravel = std::move(settings);
    controller.backgroundImage = backgroundImage;
    controller.logoImage = logoImage;
    controller.audioSource = audioSource;
    controllerObject.AddComponent<Korvo::KeepAcrossScenes>();

    Engine::Object& consent = world.CreateObject("GDPRManager", &controllerObject);
    consent.AddComponent<Korvo::GDPRManager>();
    consent.AddComponent<Korvo::TransparencyManager>();
}

}  // namespace App
