// The menu's daily and endless entries: the day's entry turns on once its stage is built, shows the
// day's stars when solved and the streak of days solved; D plays the day, E opens the endless popup.
#pragma once

#include "game/ui/PopupEndless.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Game {

class GeneratedStages;

class DailyMenuEntry : public Engine::Component {
  public:
    Engine::Ref<Engine::Button> bDaily;
    Engine::Ref<Engine::Text> tDaily;   // being made, ready, or solved with its stars
    Engine::Ref<Engine::Text> tStreak;  // days solved in a row
    Engine::Ref<PopupEndless> popupEndless;
    Engine::Ref<GeneratedStages> stages;  // wired with the scene; none: the day's entry stays off

    void Daily();
    void Endless();
    // From another screen: the menu opens with the endless popup.
    void EndlessFromElsewhere();

    void OnEnable() override;  // a new day since the last visit builds the new day's stage
    void Update() override;    // follows the build; keys

  private:
    void Refresh();

    bool _openEndless = false;  // the endless popup opens when the menu shows next
    bool _shownReady = false;   // the entry shows a built stage; the results are read again only when this changes
};

// The same two keys on another screen (the level grid), while nothing covers it.
class DailyKeys : public Engine::Component {
  public:
    Engine::Ref<DailyMenuEntry> menuEntry;

    void Update() override;
};

}  // namespace Game
