// One launch's stores and catalogs on a data folder, as the app runner installs them: the shipped
// assets, the app facts, both preference stores, the template catalog and the desktop's consent
// service over the file-backed store (its region setting decides whether the dialog shows). Own() is
// the current services set with these in place; a test installs it before the World it builds, so
// every object goes while they are there.
#pragma once

#include <filesystem>
#include <string>

#include "local/LocalConsentDialogService.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TemplateCatalog.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"

namespace Testing {

struct LaunchStores {
    explicit LaunchStores(const std::filesystem::path& dataFolder,
                          const std::string& korvoPrefsName = "KorvoPrefs.json")
        : resources({TILELOOP_SOURCE_ASSETS, TILELOOP_SOURCE_ASSETS, dataFolder}),
          application(dataFolder),
          playerPrefs(dataFolder / "PlayerPrefs.json"),
          prefs(dataFolder / korvoPrefsName),
          assets(TILELOOP_SOURCE_ASSETS),
          consentDialog(&prefs) {}

    Engine::Services Own() {
        Engine::Services set = Engine::Services::Current();
        set.resources = &resources;
        set.application = &application;
        set.playerPrefs = &playerPrefs;
        set.korvoPrefs = &prefs;
        set.assets = &assets;
        set.templates = &templates;
        set.consentDialog = &consentDialog;
        return set;
    }

    Engine::Resources resources;
    Engine::Application application;
    Engine::PlayerPrefs playerPrefs;
    Engine::FileBackedPrefs prefs;  // the file-backed store
    Engine::AssetCatalog assets;
    Engine::TemplateCatalog templates;
    Engine::LocalConsentDialogService consentDialog;
};

}  // namespace Testing
