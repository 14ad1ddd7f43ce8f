// The pause popup: continue playing, or leave for the level grid. It shows the player's name (the one
// the leaderboards show); a press on it starts typing a new one, which Enter, another press on it or
// closing the popup keeps when it is an acceptable name (PlayerName::Clean); Backspace takes a letter back.
#pragma once

#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Text.h"

namespace Game {

class PopupPause : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> tName;

    void Continue();
    void Menu();
    void EditName();
    bool isEditingName() const { return _editing; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ShowName();
    void KeepTypedName();

    bool _editing = false;
    bool _enterPressed = false;
    std::string _typed;
};

}  // namespace Game
