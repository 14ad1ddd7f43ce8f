// The start-up sequence, step by step, on delayed calls of the frame clock.
#include "framework/startup/LogoSceneManager.h"

#include <array>

#include "framework/core/AnalyticsMessages.h"
#include "framework/core/MessageManager.h"
#include "framework/services/GDPRManager.h"
#include "framework/services/LocalizationManager.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "framework/startup/ManagersBundle.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/TemplateCatalog.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvo {
namespace {

// Invoke, IsInvoking and CancelInvoke in this class name these steps by string, so the spellings
// here and there must stay equal. TermsOfServiceDialogClosed is absent because the consent
// callback calls it directly.
constexpr std::array<Engine::NamedMethod, 3> kMethods{
    Engine::Method<&LogoSceneManager::LoadSplash>("LoadSplash"),
    Engine::Method<&LogoSceneManager::LoadGDPR>("LoadGDPR"),
    Engine::Method<&LogoSceneManager::LoadScene>("LoadScene"),
};

// A screen template named in the settings; a name nobody registered is logged.
const Engine::Template* FindTemplate(const AssetRef& ref) {
    // Callers treat nullptr as "go on without it": Start skips the toast, and LoadSplash falls
    // back to a timed LoadGDPR.
    const Engine::Template* found = Engine::TemplateCatalog::Current().Find(ref.name);
    if (!found) Engine::Log::Error("[Korvo] Template '" + ref.name + "' is not registered");
    return found;
}

}  // namespace

std::span<const Engine::NamedMethod> LogoSceneManager::InvokableMethods() const { return kMethods; }

const KorvoSettings* LogoSceneManager::settings() {
    // The first record found is kept for good, so assigning settings_Dravel later changes nothing.
    // A failed load is not remembered: another call would load, log and ask to quit again.
    if (_settings) return _settings.get();
    if (settings_Dravel) {
        _settings = settings_Dravel;
        return _settings.get();
    }
    SettingsLoadResult loaded = LoadKorvoSettings();
    if (!loaded) {
        Engine::Log::Error(loaded.error);
        Engine::Application::Current().Quit(-1);
        return nullptr;
    }
    _settings = std::move(loaded.settings);
    return _settings.get();
}

void LogoSceneManager::Awake() {
    const KorvoSettings* record = settings();
    if (!record) return;
    if (Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current())
        prefs->SetProtected(encryptedPreferences());

    Engine::AssetCatalog& assets = Engine::AssetCatalog::Current();
    if (backgroundImage) {
        // The background stays disabled until its sprite, the logo and the sound clip are all set;
        // the last line of Awake enables it again.
        backgroundImage->SetEnabled(false);
        backgroundImage->sprite = assets.GetSprite(record->logoBackgroundSprite.name);
    }
    if (logoImage) {
        logoImage->sprite = assets.GetSprite(record->logoCorporationSprite.name);
        logoImage->preserveAspect = true;
    }
    if (audioSource) audioSource->clip = assets.GetClip(record->logoSoundClip.name);
    if (backgroundImage) backgroundImage->SetEnabled(true);
}

void LogoSceneManager::Start() {
    // Reads the field instead of calling settings(), which after a failure in Awake would repeat
    // the error and the quit request.
    const KorvoSettings* record = _settings.get();
    if (!record) return;  // quitting: nothing else runs
    if (record->ToastTemplate)
        if (const Engine::Template* toast = FindTemplate(record->ToastTemplate))
            world().Instantiate(*toast, record->ToastTemplate.name + "(Clone)", &object());
    // Without a scene name no step is scheduled, so consent and the managers bundle are not
    // reached either.
    if (sceneToLoad().empty()) return;
    Invoke(record->splashPanel ? "LoadSplash" : "LoadGDPR", static_cast<float>(animationTime()));
}

void LogoSceneManager::Update() {
    if (_sceneAsked) return;  // the controller outlives the logo: nothing is left to skip
    const Engine::Input& input = world().input();
    // The consent dialog takes its own taps and keys, the one that closes it too (this frame or the last
    // had it on top).
    const int frame = world().clock().frameCount();
    if (world().modals().top()) _coveredFrame = frame;
    // With the dialog last on top in frame 100, a tap in frame 101 is ignored (101 - 100 = 1) and
    // one in frame 102 counts. The >= 0 test keeps the initial -1 from matching in frame 0.
    const bool answeringACover = _coveredFrame >= 0 && frame - _coveredFrame <= 1;
    if ((input.GetMouseButtonUp(0) || !input.keysDown().empty()) && !answeringACover && !_skipAsked) {
        // Set once and never cleared, so just one tap or key skips a wait here. A tap while the
        // splash waits for its button still sets it, and later shortens the LoadScene delay.
        _skipAsked = true;
        if (IsInvoking("LoadSplash") || IsInvoking("LoadGDPR") || IsInvoking("LoadScene"))
            Engine::Log::Info("[Korvo] Logo skipped");
        if (IsInvoking("LoadSplash")) {
            // Cancelled before the direct call, otherwise the pending one would fire later and
            // create a second splash.
            CancelInvoke("LoadSplash");
            LoadSplash();
        } else if (IsInvoking("LoadGDPR")) {
            CancelInvoke("LoadGDPR");
            LoadGDPR();
        }
    }
    // The scene follows once the managers have started (the frame after they were made).
    if (_skipAsked && IsInvoking("LoadScene") && _managersFrame >= 0 && frame > _managersFrame) {
        // If the bundle was made in frame 200, this runs in frame 201 at the earliest. Cancelling
        // keeps the delayed call from posting kTrackBase and loading the scene a second time.
        CancelInvoke("LoadScene");
        LoadScene();
    }
}

void LogoSceneManager::LoadSplash() {
    const AssetRef& splashPanel = _settings->splashPanel;
    const Engine::Template* splash = FindTemplate(splashPanel);
    Engine::Object* parent = backgroundImage ? backgroundImage->object().parent() : nullptr;
    Engine::Button* button = nullptr;
    if (splash) {
        Engine::Object& screen = world().Instantiate(*splash, splashPanel.name + "(Clone)", parent);
        button = screen.GetComponentInChildren<Engine::Button>();
    }
    // Covers both a missing template and a splash without a button; with nothing to press, only
    // the timer can move the sequence on.
    if (!button) {
        Invoke("LoadGDPR", static_cast<float>(animationTime()));
        return;
    }
    button->onClick.AddListener([self = Engine::Ref<LogoSceneManager>(this)] {
        if (self) self->LoadGDPR();
    });
}

void LogoSceneManager::LoadGDPR() {
    if (_consentRequested) return;
    _consentRequested = true;
    Engine::Log::Info("LoadGDPR");
    GDPRManager* consent = GDPRManager::Instance();
    if (!consent) {
        Engine::Log::Error("[Korvo] The start-up scene has no GDPRManager");
        return;
    }
    // The first start's terms dialog shows before the managers (and their texts) are there.
    consent->SetEarlyTexts([file = _settings->localizationFile, language = _settings->localizationLanguage] {
        return LocalizationManager::ReadTextsNow(file, language);
    });
    // The callback may come long after this call, so it holds a Ref and checks it before use.
    consent->TryShowGDPRConsent([self = Engine::Ref<LogoSceneManager>(this)] {
        if (self) self->TermsOfServiceDialogClosed();
    });
}

void LogoSceneManager::TermsOfServiceDialogClosed() {
    // Parented to this object so that SettingsFromParents, called while the bundle is built, finds
    // this controller and its record.
    world().Instantiate(ManagersTemplate, std::string(kManagersBundleName), &object());
    _managersFrame = world().clock().frameCount();
    Invoke("LoadScene", 1.0f);
}

void LogoSceneManager::LoadScene() {
    if (sceneToLoad().empty()) return;
    _sceneAsked = true;
    MessageManager::main().PostNotification(AnalyticsMessages::kTrackBase);
    world().LoadScene(sceneToLoad());
}

}  // namespace Korvo
