// Recording consent-dialog fake.
#include "support/RecordingConsentDialogService.h"

#include <utility>

namespace Testing {

// Keeps consent answers in an in-memory map and holds each shown dialog's closed callback until
// the test plays the player's part. Showing a dialog only records it, so nothing runs until
// AnswerTerms or CloseConsentDialog is called. Both store the answer first, so the callback
// already reads the new state. An id that was never set reads as Undecided.
Engine::ConsentState RecordingConsentDialogService::GetConsentState(std::string_view consentId) const {
    const auto it = states.find(consentId);
    return it == states.end() ? Engine::ConsentState::Undecided : it->second;
}

void RecordingConsentDialogService::SetConsentState(std::string_view consentId, Engine::ConsentState state) {
    states[std::string(consentId)] = state;
}

void RecordingConsentDialogService::ShowTermsOfServiceDialog(const Engine::TermsOfServiceDialog& dialog,
                                                             std::function<void()> onClosed) {
    termsDialogs.push_back(dialog);
    _termsClosed = std::move(onClosed);
}

void RecordingConsentDialogService::ShowConsentDialog(const Engine::ConsentDialog& dialog,
                                                      std::function<void()> onClosed) {
    consentDialogs.push_back(dialog);
    _consentClosed = std::move(onClosed);
}

void RecordingConsentDialogService::AnswerTerms(bool accept) {
    termsAccepted = accept;
    // The slot is emptied before the call, so the callback may show the next terms dialog and its
    // handler is kept.
    if (auto closed = std::exchange(_termsClosed, nullptr)) closed();
}

void RecordingConsentDialogService::CloseConsentDialog(const std::map<std::string, bool>& switches) {
    // Ids missing from switches keep the state they had.
    for (const auto& [id, on] : switches) states[id] = on ? Engine::ConsentState::Yes : Engine::ConsentState::No;
    if (auto closed = std::exchange(_consentClosed, nullptr)) closed();
}

}  // namespace Testing
