// Feeds arbitrary bytes to the settings record reader: it must answer a record or an error, never crash.
#include "framework/settings/KorvoSettingsLoader.h"
#include "platform/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = Korvo::ParseKorvoSettings(text);
    // Exactly one of record and error.
    if (static_cast<bool>(result.settings) == !result.error.empty()) std::abort();
    return 0;
}
