// The endless popup on the menu: a difficulty starts a run with a fresh seed, or with the seed typed
// in (the one a win popup showed), to play a shared stage again.
#pragma once

#include <string>

#include "game/model/RandomStages.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Game {

class GeneratedStages;

class PopupEndless : public Engine::Component {
  public:
    static constexpr std::size_t kMaxSeedDigits = 6;  // seeds run below kEndlessSeedLimit

    Engine::Ref<Engine::Text> tSeed;      // the typed seed, or the invitation to type one
    Engine::Ref<Engine::Text> tStatus;    // shown while the stage is being made
    Engine::Ref<GeneratedStages> stages;  // wired with the scene; none: a difficulty starts nothing

    void Open();
    void Close();
    bool isOpen() const;
    // Starts the run; the play screen opens once its first stage is built.
    void Play(Difficulty difficulty);
    // The typed seed, by keys or by the digit pad: one more digit (no leading zeros, at most
    // kMaxSeedDigits), one fewer.
    void TypeDigit(int digit);
    void EraseDigit();
    const std::string& typed() const { return _typed; }

    void OnEnable() override;  // a fresh entry: nothing typed
    // Keys while it is the top cover: digits type the seed, Backspace takes one back, E/M/H play
    // easy/medium/hard (back closes it through the modal stack).
    void Update() override;

  private:
    void ShowSeed();

    std::string _typed;
    int _openedFrame = -1;
};

// The digit pad over the endless popup, opened by a press of its seed row: digits and erase change the
// popup's typed seed, OK (or back) returns to the popup. Digit keys and Backspace work on it too.
class PopupDigitPad : public Engine::Component {
  public:
    Engine::Ref<PopupEndless> endless;
    Engine::Ref<Engine::Text> tSeed;  // the seed as typed so far

    void Open();
    void Done();
    void Press(int digit);
    void Erase();

    void OnEnable() override;
    void Update() override;

  private:
    void ShowSeed();
};

// The popup over `screen` (a screen's canvas), hidden until opened; back closes it. Its digit pad is
// made with it, over it.
PopupEndless& BuildPopupEndless(Engine::Object& screen);
PopupDigitPad& BuildPopupDigitPad(Engine::Object& screen, PopupEndless& endless);

}  // namespace Game
