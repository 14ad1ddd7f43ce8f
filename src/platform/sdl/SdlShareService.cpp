// Share on the desktop: the clipboard (a desktop has no share sheet).
#include "platform/sdl/SdlShareService.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace Engine {

void SdlShareService::ShareText(const std::string& text, std::function<void(ShareOutcome)> done) {
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (!copied) Log::Error(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
    if (done) done(copied ? ShareOutcome::Copied : ShareOutcome::Failed);
}

std::string SdlShareService::PlayAddress() const { return {}; }

}  // namespace Engine
