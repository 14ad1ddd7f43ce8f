// The toast overlay template: a canvas with a dark rounded panel near the bottom and a white label.
// Registered by the app in the template catalog under kToastTemplateName, which the shipped settings'
// ToastTemplate names; keep the two in step.
#pragma once

#include <string_view>

#include "platform/objects/Object.h"

namespace Korvo {

inline constexpr std::string_view kToastTemplateName = "KorvoToast";

void BuildKorvoToastTemplate(Engine::Object& root);

}  // namespace Korvo
