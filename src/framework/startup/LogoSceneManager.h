// Start-up controller: logo, optional splash, consent, the managers bundle, then the game's first scene.
//
// Timeline (game seconds from the controller's first frame, default settings, no splash):
//   0                       logo shown (its animation plays the logo sound)
//   animationTime           LoadGDPR: consent, immediate unless the dialog is needed
//   consent settled         managers bundle created under this object
//   + 1                     "AnalyticsManager.TrackBase" posted, then sceneToLoad loads
// A tap (released) or a key skips the waits: the logo's goes straight to consent (a dialog that shows still
// takes its own answer first), and the scene loads the frame after the managers were made.
// The object carrying this controller survives the scene change, and the managers with it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/settings/KorvoSettings.h"
#include "framework/settings/SettingsHolder.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/world/World.h"

namespace Engine {
class AudioSource;
class Image;
}  // namespace Engine

namespace Korvo {

class LogoSceneManager : public Engine::Component, public SettingsHolder {
  public:
    // The object's name; the rate dialog is attached to it.
    static constexpr std::string_view kObjectName = "LogoSceneManager";

    // Scene configuration.
    Engine::Template ManagersTemplate;
    std::shared_ptr<const KorvoSettings> settings_Dravel;  // else the packaged record
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::AudioSource> audioSource;

    // The record: the one found earlier, else the assigned one, else the packaged resource. Without
    // a usable record it logs the loader's error, asks the app to quit with -1 and answers nullptr.
    const KorvoSettings* settings() override;
    // Over the record; only meaningful once settings() found one.
    const std::string& sceneToLoad() const { return _settings->sceneToLoad; }
    int animationTime() const { return _settings->animationTime; }
    bool encryptedPreferences() const { return _settings->encryptedPreferences; }

    void Awake() override;
    void Start() override;
    void Update() override;  // a tap or key skips ahead
    std::span<const Engine::NamedMethod> InvokableMethods() const override;

    // The steps, in order; each is reached by a delayed call, a tap or the consent callback.
    void LoadSplash();
    void LoadGDPR();
    void TermsOfServiceDialogClosed();
    void LoadScene();

  private:
    std::shared_ptr<const KorvoSettings> _settings;
    bool _consentRequested = false;  // a second tap on the splash must not start consent again
    int _managersFrame = -1;         // the frame the managers bundle was made in; -1: not yet
    bool _skipAsked = false;         // a tap or key asked to skip the waits
    bool _sceneAsked = false;        // the game scene is loading: the logo is over
    int _coveredFrame = -1;          // the last frame a cover (the consent dialog) was on top
};

}  // namespace Korvo
