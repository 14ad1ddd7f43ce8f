// Endless popup: the typed seed, the three difficulties, and its keys.
#include "game/ui/PopupEndless.h"

#include <random>

#include "game/daily/GeneratedStages.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/uikit/PopupKit.h"
#include "game/uikit/UiKit.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/world/World.h"

namespace Game {
namespace {

// A fresh run's first seed needs no portability, only variety.
std::uint64_t FreshSeed() { return std::random_device{}() % kEndlessSeedLimit; }

}  // namespace

void PopupEndless::Open() { object().SetActive(true); }

void PopupEndless::Close() { object().SetActive(false); }

bool PopupEndless::isOpen() const { return object().activeInHierarchy(); }

void PopupEndless::OnEnable() {
    _typed.clear();
    _openedFrame = world().clock().frameCount();
    ShowSeed();
    if (tStatus) tStatus->text.clear();
}

void PopupEndless::Play(Difficulty difficulty) {
    PlayEnterSound();
    if (!stages) return;
    const std::uint64_t seed = _typed.empty() ? FreshSeed() : std::stoull(_typed);
    if (tStatus) tStatus->text = Ui::TextOf("endless.building", "Making the stage...");
    stages->PlayEndless(seed, difficulty);
}

void PopupEndless::ShowSeed() {
    if (!tSeed) return;
    tSeed->text = _typed.empty() ? Ui::TextOf("endless.typeSeed", "Type a seed to play it again")
                                 : Ui::WithValue(Ui::TextOf("endless.seed", "Seed {0}"), _typed);
}

void PopupEndless::Update() {
    if (world().clock().frameCount() == _openedFrame) return;  // the key that opened it is not a choice
    if (world().modals().top() != &object()) return;           // something covers it
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (const std::optional<int> digit = Engine::DigitOf(press.key)) {
            if (_typed.size() < kMaxSeedDigits) _typed += static_cast<char>('0' + *digit);
            if (_typed.size() > 1 && _typed.front() == '0') _typed.erase(0, 1);  // no leading zeros
            ShowSeed();
            continue;
        }
        switch (press.key) {
            case Engine::Key::Backspace:
                if (!_typed.empty()) _typed.pop_back();
                ShowSeed();
                break;
            case Engine::Key::E:
                Play(Difficulty::Easy);
                break;
            case Engine::Key::M:
                Play(Difficulty::Medium);
                break;
            case Engine::Key::H:
                Play(Difficulty::Hard);
                break;
            default:
                break;
        }
    }
}

PopupEndless& BuildPopupEndless(Engine::Object& screen) {
    PopupEndless& endless = Ui::AddPopup(screen, "PopupEndless", {900, 1180}, &PopupEndless::Close);
    Engine::Object& popup = endless.object();
    Ui::Localized(Ui::AddLabel(popup, "Title", "ENDLESS", 96, Ui::kCentre, {0, 470}, {760, 130}), "menu.endless");
    const auto play = [&endless](Difficulty difficulty) -> std::function<void()> {
        return [ref = Engine::Ref<PopupEndless>(endless), difficulty] {
            if (PopupEndless* target = ref.get()) target->Play(difficulty);
        };
    };
    Ui::Localized(Ui::AddPanelButton(popup, "Easy", "icon_play", "EASY", 300, play(Difficulty::Easy)), "endless.easy");
    Ui::Localized(Ui::AddPanelButton(popup, "Medium", "icon_play", "MEDIUM", 100, play(Difficulty::Medium)),
                  "endless.medium");
    Ui::Localized(Ui::AddPanelButton(popup, "Hard", "icon_play", "HARD", -100, play(Difficulty::Hard)), "endless.hard");
    endless.tSeed = &Ui::AddLabel(popup, "Seed", "", 44, Ui::kCentre, {0, -240}, {800, 64});
    endless.tStatus = &Ui::AddLabel(popup, "Status", "", 40, Ui::kCentre, {0, -310}, {800, 56});
    Ui::Localized(
        Ui::AddPanelButton(popup, "Close", "icon_close", "CLOSE", -440, Ui::Call(endless, &PopupEndless::Close)),
        "endless.close");
    popup.SetActive(false);
    return endless;
}

}  // namespace Game
