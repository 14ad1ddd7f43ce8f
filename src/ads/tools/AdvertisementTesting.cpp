// The ad test panel's operations.
#include "ads/tools/AdvertisementTesting.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "ads/AdvertisementManager.h"
#include "ads/setup/AdvertisementObject.h"
#include "framework/services/LocalizationManager.h"
#include "framework/startup/ManagersBundle.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Shortest decimal form that reads back as the same double: 1.0 gives "1".
std::string Shortest(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out. No
    // terminator is written, hence the string is built from the end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void Flip(const Engine::Ref<Engine::Object>& target) {
    if (Engine::Object* o = target.get()) o->SetActive(!o->activeSelf());
}

// A line broken at spaces to the log view's width.
std::string WrapToWidth(const std::string& line, const Engine::Text& view) {
    const auto* rect = view.object().GetComponent<Engine::RectTransform>();
    // A width of 0 switches wrapping off, so a view without a rectangle still gets the text, on
    // one line.
    const float width = rect ? rect->canvasRect().width : 0;
    const Engine::FontMetrics& metrics = Engine::FontMetrics::Current();
    std::string out, current;
    std::size_t from = 0;
    while (from <= line.size()) {
        // Without a further space, npos is clamped to the line's length. The last word is then
        // taken and from moves past the end, which stops the loop; an empty line takes one pass
        // and returns empty.
        const std::size_t space = std::min(line.find(' ', from), line.size());
        const std::string word = line.substr(from, space - from);
        std::string longer = current;
        if (!longer.empty()) longer += ' ';
        longer += word;
        // If "aa bb" fits but "aa bb cc" does not, the result is "aa bb", a break, then "cc". A
        // single word wider than the view is kept whole on its own line, as the check on current
        // prevents an empty line before it.
        if (!current.empty() && width > 0 && metrics.LineWidth(longer, view.fontSize, view.bold, view.font) > width) {
            out += current + "\n";
            current = word;
        } else {
            current = longer;
        }
        from = space + 1;
    }
    return out + current;
}

}  // namespace

void AdvertisementTesting::Start() {
    // The shared reference through which Note finds the panel; the panel started last takes it
    // over.
    _open = this;
    UpdateLog(LocalizationManager::TextOr("adtest.logStarted", "Log started"));
}

void AdvertisementTesting::OnDestroy() {
    // Cleared only if it still points here, so destroying an older panel does not cut off a newer
    // one.
    if (_open.get() == this) _open.Reset();
}

// The view keeps its last kLogLines lines, so the newest result is always on show.
void AdvertisementTesting::UpdateLog(const std::string& newLogText) {
    Engine::Text* text = LogText.get();
    if (!text) return;
    std::string all = text->text + "\n" + WrapToWidth(newLogText, *text);
    int lines = 0;
    // Walks back from the end, counting line breaks, and cuts through the one that exceeds the
    // limit. With a limit of 2, "a\nb\nc" meets its second break after "a" and becomes "b\nc".
    // Wrapped pieces count as lines of their own.
    for (std::size_t at = all.size(); at-- > 0;) {
        if (all[at] == '\n' && ++lines == kLogLines) {
            all.erase(0, at + 1);
            break;
        }
    }
    text->text = std::move(all);
}

// Needs no panel instance, so an ad result that arrives after the panel was closed still reaches
// the log.
void AdvertisementTesting::Note(const std::string& line) {
    Engine::Log::Info(line);
    if (AdvertisementTesting* panel = _open.get()) panel->UpdateLog(line);
}

void AdvertisementTesting::ClearLog() {
    if (Engine::Text* text = LogText.get()) text->text.clear();
}

void AdvertisementTesting::ToggleButtonsVisibility() { Flip(ButtonContainer); }

void AdvertisementTesting::ToggleLogVisibility() { Flip(LogContainer); }

void AdvertisementTesting::TestInterstitial() {
    Note("AdvertisementTesting TestInterstitial");
    AdvertisementManager::ShowInterstitial(0, &AdvertisementTesting::InterstitialResult, InterstitialKind::Any);
}

void AdvertisementTesting::InterstitialResult(AdResult result) {
    Note("AdvertisementTesting InterstitialCallback Result : " + std::string(AdResultName(result)));
}

void AdvertisementTesting::TestRewarded() {
    Note("AdvertisementTesting TestRewarded");
    AdvertisementManager::ShowRewardedVideo(&AdvertisementTesting::RewardedResult);
}

void AdvertisementTesting::RewardedResult(AdResult result, const std::string& type, double amount) {
    Note("AdvertisementTesting ShowRewardedVideo Result : " + std::string(AdResultName(result)) + " // type : " + type +
         " // amount : " + Shortest(amount));
}

void AdvertisementTesting::TestShowBanner() {
    Note("AdvertisementTesting TestShowBanner");
    AdvertisementManager::ShowBanner();
}

void AdvertisementTesting::TestHideBanner() {
    Note("AdvertisementTesting TestHideBanner");
    AdvertisementManager::HideBanner();
}

void AdvertisementTesting::TestAdvertisementManagerStatus() {
    Note("AdvertisementTesting Manager status");
    AdvertisementManager::ShowAdvertisementTest(0);
}

void AdvertisementTesting::ResetAdvertisementManager() {
    Note("AdvertisementTesting Reset Advertisement Manager");
    Engine::World& w = world();
    Engine::Object* bundle = w.Find(kManagersBundleName);
    // Checked before anything is removed, so a missing bundle leaves the present manager
    // untouched.
    if (!bundle) {
        Engine::Log::Error("AdvertisementTesting: no object named \"" + std::string(kManagersBundleName) +
                           "\"; the ad manager was not reset");
        return;
    }
    if (Engine::Object* old = w.Find(kAdvertisementObjectName)) {
        // At once: the new manager must not meet the old one, or it would destroy itself as a duplicate.
        std::vector<Engine::Component*> components;
        // The pointers are copied first, because destroying a component changes the list being
        // walked.
        for (const auto& component : old->components()) components.push_back(component.get());
        for (Engine::Component* component : components) w.DestroyImmediate(*component);
        // Renamed because the object itself is not destroyed at once like its components; a lookup
        // by name must find the new object, not this one.
        old->SetName("Advertisement (removed)");
        w.Destroy(*old);
    }
    BuildAdvertisementObject(*bundle);
}

}  // namespace Korvo
