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
#include "platform/ui/Image.h"
#include "platform/world/World.h"

namespace Game {
namespace {

// A fresh run's first seed needs no portability, only variety.
std::uint64_t FreshSeed() { return std::random_device{}() % kEndlessSeedLimit; }

}  // namespace

void PopupEndless::Open() { object().SetActive(true); }

void PopupEndless::Close() { object().SetActive(false); }

bool PopupEndless::isOpen() const { return object().activeInHierarchy(); }

// Each opening starts with no seed and no status, so a seed typed last time is not played by
// accident.
void PopupEndless::OnEnable() {
    _typed.clear();
    _openedFrame = world().clock().frameCount();
    ShowSeed();
    if (tStatus) tStatus->text.clear();
}

// Plays the typed seed, or a random one when nothing was typed. Without `stages` only the sound is
// heard.
void PopupEndless::Play(Difficulty difficulty) {
    PlayEnterSound();
    if (!stages) return;
    // std::stoull throws on an empty string, so that case is taken first. Otherwise _typed holds
    // only digits, since TypeDigit alone adds to it and caps its length.
    const std::uint64_t seed = _typed.empty() ? FreshSeed() : std::stoull(_typed);
    if (tStatus) tStatus->text = Ui::TextOf("endless.building", "Making the stage...");
    stages->PlayEndless(seed, difficulty);
}

// Used by both the keyboard and the digit pad, so the seed's rules are kept here: one decimal
// digit at a time, and nothing more once kMaxSeedDigits is reached.
void PopupEndless::TypeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    if (_typed.size() < kMaxSeedDigits) _typed += static_cast<char>('0' + digit);
    // A lone 0 stays, as it is a seed of its own; 0 followed by 5 becomes "05" and then "5". Done
    // after each digit, this never has more than one zero to remove.
    if (_typed.size() > 1 && _typed.front() == '0') _typed.erase(0, 1);  // no leading zeros
    ShowSeed();
}

void PopupEndless::EraseDigit() {
    if (!_typed.empty()) _typed.pop_back();
    ShowSeed();
}

void PopupEndless::ShowSeed() {
    if (!tSeed) return;
    tSeed->text = _typed.empty() ? Ui::TextOf("endless.typeSeed", "Type a seed to play it again")
                                 : Ui::WithValue(Ui::TextOf("endless.seed", "Seed {0}"), _typed);
}

void PopupEndless::Update() {
    if (world().clock().frameCount() == _openedFrame) return;  // the key that opened it is not a choice
    // The digit pad opens over this popup and reads the same key presses. With only the top one
    // listening, a digit isn't typed twice.
    if (world().modals().top() != &object()) return;           // something covers it
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (const std::optional<int> digit = Engine::DigitOf(press.key)) {
            TypeDigit(*digit);
            continue;
        }
        switch (press.key) {
            case Engine::Key::Backspace:
                EraseDigit();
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

// Builds the popup with its labels and buttons, leaves it hidden, and then builds the digit pad
// that its seed row opens.
PopupEndless& BuildPopupEndless(Engine::Object& screen) {
    PopupEndless& endless = Ui::AddPopup(screen, "PopupEndless", {900, 1180}, &PopupEndless::Close);
    Engine::Object& popup = endless.object();
    Ui::Localized(Ui::AddLabel(popup, "Title", "ENDLESS", 96, Ui::kCentre, {0, 500}, {760, 130}), "menu.endless");
    const auto play = [&endless](Difficulty difficulty) -> std::function<void()> {
        // Holds a Ref and looks the popup up at each press, so a press does nothing once the popup
        // is gone.
        return [ref = Engine::Ref<PopupEndless>(endless), difficulty] {
            if (PopupEndless* target = ref.get()) target->Play(difficulty);
        };
    };
    Ui::Localized(Ui::AddPanelButton(popup, "Easy", "icon_play", "EASY", 335, play(Difficulty::Easy)), "endless.easy");
    Ui::Localized(Ui::AddPanelButton(popup, "Medium", "icon_play", "MEDIUM", 145, play(Difficulty::Medium)),
                  "endless.medium");
    Ui::Localized(Ui::AddPanelButton(popup, "Hard", "icon_play", "HARD", -45, play(Difficulty::Hard)), "endless.hard");
    // The seed row, as tall as a button: a press opens the digit pad (a phone has no keys).
    endless.tSeed = &Ui::AddLabel(popup, "Seed", "", 44, Ui::kCentre, {0, -228}, {800, 180});
    // The seed row is a label with a Button added below, and it has to be hit by raycasts for a
    // press to reach that Button.
    endless.tSeed->raycastTarget = true;
    endless.tStatus = &Ui::AddLabel(popup, "Status", "", 40, Ui::kCentre, {0, -350}, {800, 56});
    Ui::Localized(
        Ui::AddPanelButton(popup, "Close", "icon_close", "CLOSE", -480, Ui::Call(endless, &PopupEndless::Close)),
        "endless.close");
    popup.SetActive(false);
    // The pad has to exist before the seed row's button can be tied to its Open. It in turn needs
    // `endless`, whose seed it edits.
    PopupDigitPad& pad = BuildPopupDigitPad(screen, endless);
    endless.tSeed->object().AddComponent<Engine::Button>().onClick.AddListener(Ui::Call(pad, &PopupDigitPad::Open));
    return endless;
}

void PopupDigitPad::Open() { object().SetActive(true); }

void PopupDigitPad::Done() { object().SetActive(false); }

void PopupDigitPad::OnEnable() { ShowSeed(); }

// The pad keeps no digits of its own. It hands each one to PopupEndless and then reads the seed
// back, so both labels show the same text, even when the digit was refused.
void PopupDigitPad::Press(int digit) {
    PlayEnterSound();
    if (PopupEndless* target = endless.get()) target->TypeDigit(digit);
    ShowSeed();
}

void PopupDigitPad::Erase() {
    PlayEnterSound();
    if (PopupEndless* target = endless.get()) target->EraseDigit();
    ShowSeed();
}

// Number keys take the same path as the pad's buttons, sound included.
void PopupDigitPad::Update() {
    if (world().modals().top() != &object()) return;
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (const std::optional<int> digit = Engine::DigitOf(press.key)) Press(*digit);
        if (press.key == Engine::Key::Backspace) Erase();
    }
}

// Uses the same text keys and fallbacks as PopupEndless::ShowSeed, so a change of wording has to
// be made in both.
void PopupDigitPad::ShowSeed() {
    const PopupEndless* target = endless.get();
    if (!tSeed || !target) return;
    tSeed->text = target->typed().empty() ? Ui::TextOf("endless.typeSeed", "Type a seed to play it again")
                                          : Ui::WithValue(Ui::TextOf("endless.seed", "Seed {0}"), target->typed());
}

// Builds the pad hidden and ties it to `endless`, the popup whose seed it edits.
PopupDigitPad& BuildPopupDigitPad(Engine::Object& screen, PopupEndless& endless) {
    PopupDigitPad& pad = Ui::AddPopup(screen, "PopupDigitPad", {900, 1100}, &PopupDigitPad::Done);
    pad.endless = &endless;
    Engine::Object& popup = pad.object();
    pad.tSeed = &Ui::AddLabel(popup, "Seed", "", 50, Ui::kCentre, {0, 445}, {800, 110});
    // 1 2 3 / 4 5 6 / 7 8 9 / erase 0 done, keys of a finger's size wherever the buttons are.
    constexpr float kKey = 180, kStep = 200;
    // Places a key by column 0 to 2 and row 0 to 3, with column 1 in the middle. The 200 step
    // leaves a gap of 20 between keys of 180. It returns the label, so that the caller can
    // localize it, as is done for "Done".
    const auto key = [&](const std::string& name, const std::string& label, int column, int row,
                         std::function<void()> action) -> Engine::Text& {
        Engine::Image& face = Ui::AddImage(
            popup, name, "level_button", Ui::kCentre,
            {(static_cast<float>(column) - 1) * kStep, 250 - static_cast<float>(row) * kStep}, {kKey, kKey});
        face.object().AddComponent<Engine::Button>().onClick.AddListener(std::move(action));
        return Ui::AddLabel(face.object(), "Label", label, 88, Ui::kCentre, {0, 4}, {kKey - 20, kKey - 20}, Ui::kPaper);
    };
    // Digits run row by row from the top: 6 gets column 5 % 3 = 2 and row 5 / 3 = 1, so its centre
    // is at x 200, y 50. Zero falls outside this pattern and is added on its own below.
    for (int digit = 1; digit <= 9; ++digit)
        key("Key" + std::to_string(digit), std::to_string(digit), (digit - 1) % 3, (digit - 1) / 3,
            [ref = Engine::Ref<PopupDigitPad>(pad), digit] {
                if (PopupDigitPad* target = ref.get()) target->Press(digit);
            });
    key("Key0", "0", 1, 3, [ref = Engine::Ref<PopupDigitPad>(pad)] {
        if (PopupDigitPad* target = ref.get()) target->Press(0);
    });
    key("Erase", "<", 0, 3, Ui::Call(pad, &PopupDigitPad::Erase));
    Ui::Localized(key("Done", "OK", 2, 3, Ui::Call(pad, &PopupDigitPad::Done)), "endless.padDone");
    popup.SetActive(false);
    return pad;
}

}  // namespace Game
