// Desktop consent service: dialogs drawn in the game window, answers kept in the file-backed store.
//
// Applicability is a setting of this service: the region code under kRegionKey in the file-backed
// store (ISO 3166 alpha-2, e.g. "DE", or "EU"). Privacy regulation applies when it names an EEA
// country, the United Kingdom, Switzerland or "EU"; with no region stored it does not apply.
// Decisions are flushed to the store's file at once, so they survive the next launch.
#pragma once

#include <string_view>

#include "platform/services/IConsentDialogService.h"

namespace Engine {

class FileBackedPrefs;

class LocalConsentDialogService final : public IConsentDialogService {
  public:
    static constexpr std::string_view kRegionKey = "ConsentService::region";
    static constexpr std::string_view kTermsAcceptedKey = "ConsentService::termsAccepted";
    // A consent state (0..2) is stored under this prefix + the consent id.
    static constexpr std::string_view kStateKeyPrefix = "ConsentService::consent.";

    // store may be null: the current file-backed store is used at each call; without one the
    // service answers "not applicable" and "undecided" and stores nothing.
    explicit LocalConsentDialogService(FileBackedPrefs* store = nullptr) : _store(store) {}

    static bool IsRegulatedRegion(std::string_view regionCode);

    bool IsGDPRApplicable() const override;
    bool IsTermsOfServiceAccepted() const override;
    ConsentState GetConsentState(std::string_view consentId) const override;
    void SetConsentState(std::string_view consentId, ConsentState state) override;

    // Both dialogs are drawn in the current World; they close themselves when answered.
    void ShowTermsOfServiceDialog(const TermsOfServiceDialog& dialog, std::function<void()> onClosed) override;
    void ShowConsentDialog(const ConsentDialog& dialog, std::function<void()> onClosed) override;

  private:
    FileBackedPrefs* Store() const;
    void Save() const;

    FileBackedPrefs* _store;
};

}  // namespace Engine
