// Desktop consent service: region-based applicability, stored answers, dialogs through ConsentDialogView.
#include "local/LocalConsentDialogService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

#include "local/ConsentDialogView.h"
#include "platform/log/Log.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/world/World.h"

namespace Engine {
namespace {

// EU members, the other EEA states, the United Kingdom and Switzerland.
constexpr std::array<std::string_view, 33> kRegulatedRegions = {
    "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "EU", "FI", "FR", "GB", "GR", "HR", "HU",
    "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

// For example, id "ads" gives "ConsentService::consent.ads". The id is used exactly as passed, so
// a change of its spelling or case reads as a different consent, and answers under the old key are
// no longer found.
std::string StateKey(std::string_view consentId) {
    return std::string(LocalConsentDialogService::kStateKeyPrefix) + std::string(consentId);
}

}  // namespace

bool LocalConsentDialogService::IsRegulatedRegion(std::string_view regionCode) {
    // Turns away an empty string and three-letter codes such as "DEU" before any lookup.
    if (regionCode.size() != 2) return false;
    std::string upper(regionCode);
    // Makes the match ignore case: "de" becomes "DE" and is found. The lambda takes unsigned char
    // because std::toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find(kRegulatedRegions.begin(), kRegulatedRegions.end(), upper) != kRegulatedRegions.end();
}

// Looked up at each call and not cached when no store was injected, so a current store that
// appears or changes later is picked up. The result can be null, which callers have to test.
FileBackedPrefs* LocalConsentDialogService::Store() const { return _store ? _store : FileBackedPrefs::Current(); }

void LocalConsentDialogService::Save() const {
    if (FileBackedPrefs* store = Store()) store->Flush();
}

bool LocalConsentDialogService::IsGDPRApplicable() const {
    const FileBackedPrefs* store = Store();
    return store && IsRegulatedRegion(store->GetString(kRegionKey));
}

bool LocalConsentDialogService::IsTermsOfServiceAccepted() const {
    const FileBackedPrefs* store = Store();
    return store && store->GetBool(kTermsAcceptedKey);
}

// Reads the stored number back as a state, with Undecided as the answer whenever there is no
// usable value.
ConsentState LocalConsentDialogService::GetConsentState(std::string_view consentId) const {
    const FileBackedPrefs* store = Store();
    if (!store) return ConsentState::Undecided;
    const int stored = store->GetInt(StateKey(consentId));
    // Guards the cast against numbers that match no state: -1 or 3 reads as Undecided. Yes is the
    // upper bound, so a state added after it would also read as Undecided until this test is
    // changed.
    if (stored < 0 || stored > static_cast<int>(ConsentState::Yes)) return ConsentState::Undecided;
    return static_cast<ConsentState>(stored);
}

void LocalConsentDialogService::SetConsentState(std::string_view consentId, ConsentState state) {
    FileBackedPrefs* store = Store();
    if (!store) {
        Log::Warning("ConsentService: no preference store, consent '" + std::string(consentId) + "' not kept");
        return;
    }
    const std::string key = StateKey(consentId);
    const int value = static_cast<int>(state);
    // An unchanged answer costs no flush. HasKey is needed too: without it, a first answer equal
    // to what GetInt returns for an absent key would never be stored.
    if (store->HasKey(key) && store->GetInt(key) == value) return;
    store->SetInt(key, value);
    Save();
}

// The answer is saved before onClosed runs, so the callback, which gets no argument, can ask
// IsTermsOfServiceAccepted. A refusal is stored as false. The handler captures `this`, so the
// service must outlive the open dialog.
void LocalConsentDialogService::ShowTermsOfServiceDialog(const TermsOfServiceDialog& dialog,
                                                         std::function<void()> onClosed) {
    ConsentDialogView::ShowTerms(World::Current(), dialog, [this, onClosed = std::move(onClosed)](bool accepted) {
        // The store is looked up when the player answers, not when the dialog opens; without one
        // the answer is dropped but onClosed still runs.
        if (FileBackedPrefs* store = Store()) {
            store->SetBool(kTermsAcceptedKey, accepted);
            Save();
        }
        if (onClosed) onClosed();
    });
}

// Works out a starting position for each switch, hands the map to the view, and stores the
// positions the view reports back. Sections of other kinds have no entry in the map.
void LocalConsentDialogService::ShowConsentDialog(const ConsentDialog& dialog, std::function<void()> onClosed) {
    std::map<std::string, bool> switches;
    for (const ConsentSection& section : dialog.sections)
        if (const auto* s = std::get_if<ConsentSwitchSection>(&section)) {
            const ConsentState stored = GetConsentState(s->id);
            // The default counts only while nothing is decided: a switch that is on by default but
            // stored as No starts off.
            switches[s->id] = stored == ConsentState::Undecided ? s->switchedOnByDefault : stored == ConsentState::Yes;
        }
    ConsentDialogView::ShowDetails(
        World::Current(), dialog, std::move(switches),
        [this, onClosed = std::move(onClosed)](const std::map<std::string, bool>& finalStates) {
            // Every reported switch becomes an explicit Yes or No, even one left at its default,
            // so the default no longer applies to it next time. SetConsentState skips the
            // unchanged ones.
            for (const auto& [id, on] : finalStates) SetConsentState(id, on ? ConsentState::Yes : ConsentState::No);
            if (onClosed) onClosed();
        });
}

}  // namespace Engine
