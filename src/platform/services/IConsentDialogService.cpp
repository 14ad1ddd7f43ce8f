// The installed consent-dialog service, or the absent one.
#include "platform/services/IConsentDialogService.h"

#include "platform/registry/Services.h"

namespace Engine {

// Looks up the installed consent service on each call and falls back to one shared object, whose
// dialogs report themselves closed before the call returns.
IConsentDialogService& IConsentDialogService::Current() {
    static AbsentConsentDialogService absent;
    IConsentDialogService* installed = Services::Current().consentDialog;
    return installed ? *installed : absent;
}

void AbsentConsentDialogService::ShowTermsOfServiceDialog(const TermsOfServiceDialog&, std::function<void()> onClosed) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (onClosed) onClosed();
}

void AbsentConsentDialogService::ShowConsentDialog(const ConsentDialog&, std::function<void()> onClosed) {
    if (onClosed) onClosed();
}

}  // namespace Engine
