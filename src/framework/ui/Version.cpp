// Version label text, alignment and size.
#include "framework/ui/Version.h"

#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Text.h"

namespace Korvo {

// Fills the label on its own object once at start with the application's version, alignment and
// size; without a label it does nothing.
void Version::Start() {
    auto* label = object().GetComponent<Engine::Text>();
    if (!label) return;
    label->text = "v" + Engine::Application::Current().version() + " ";
    label->alignment = Engine::TextAnchor::UpperCenter;
    label->fontSize = 18;
}

}  // namespace Korvo
