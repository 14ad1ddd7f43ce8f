// Version label text, alignment and size.
#include "framework/text/Version.h"

#include "platform/app/Application.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Korvo {

// Writes the running application's version once into the label on the same object, with fixed
// alignment and size; an object without a label is left alone without a log line.
void Version::Start() {
    auto* label = object().GetComponent<Engine::Text>();
    if (!label) return;
    label->text = "v" + Engine::Application::Current().version() + " ";
    label->alignment = Engine::TextAnchor::UpperCenter;
    label->fontSize = 18;
}

}  // namespace Korvo
