// How a manager finds the settings record when the scene assigned none: from the start-up controller
// above it. The lookup lives with the settings (SettingsHolder.h), so managers need not include start-up.
#pragma once

#include "framework/settings/SettingsHolder.h"
