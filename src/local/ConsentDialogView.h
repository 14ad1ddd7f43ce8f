// The local consent service's dialogs, drawn with the UI model in a World.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/services/IConsentDialogService.h"

namespace Engine {

class World;

namespace ConsentDialogView {

// Object names of the dialogs' roots and buttons, for scripted taps.
inline constexpr const char* kTermsDialogName = "TermsOfServiceDialog";
inline constexpr const char* kConsentDialogName = "ConsentDialog";
inline constexpr const char* kAcceptButtonName = "AcceptButton";
inline constexpr const char* kDeclineButtonName = "DeclineButton";
inline constexpr const char* kCloseButtonName = "CloseButton";

// Draws the terms dialog; onAnswer(accepted) runs once, after Accept or Decline, with the dialog gone.
void ShowTerms(World& world, const TermsOfServiceDialog& dialog, std::function<void(bool accepted)> onAnswer);

// Draws the detailed dialog with each switch section starting at switches[id]; onClosed receives
// the switches' final states when the player closes it.
void ShowDetails(World& world, const ConsentDialog& dialog, std::map<std::string, bool> switches,
                 std::function<void(const std::map<std::string, bool>&)> onClosed);

}  // namespace ConsentDialogView
}  // namespace Engine
