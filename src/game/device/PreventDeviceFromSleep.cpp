// Sets the screen sleep time-out to never.
#include "game/device/PreventDeviceFromSleep.h"

#include "platform/app/Application.h"

namespace Game {

void PreventDeviceFromSleep::Awake() { Engine::Application::Current().SetScreenSleep(true); }

}  // namespace Game
