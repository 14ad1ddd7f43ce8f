// Endless popup: the typed seed, the three difficulties, and its keys.
#include "game/ui/PopupEndless.h"

#include <random>

#include "game/daily/GeneratedStages.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "platform/objects/Object.h"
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
    GeneratedStages* stages = GeneratedStages::instance.get();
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
            case Engine::Key::Escape:
            case Engine::Key::Back:
                Close();
                return;
            default:
                break;
        }
    }
}

}  // namespace Game
