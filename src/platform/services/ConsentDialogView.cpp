// WIP placeholder until the UI model lands: answers as a Decline would.
#include "platform/services/ConsentDialogView.h"

namespace Engine::ConsentDialogView {

void ShowTerms(World&, const TermsOfServiceDialog&, std::function<void(bool accepted)> onAnswer) { onAnswer(false); }

void ShowDetails(World&, const ConsentDialog&, std::map<std::string, bool> switches,
                 std::function<void(const std::map<std::string, bool>&)> onClosed) {
    onClosed(switches);
}

}  // namespace Engine::ConsentDialogView
