// Feeds arbitrary bytes to the localization file reader and the text builder: data or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/services/LocalizationData.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto parsed = Korvo::ParseLocalizationData(text, &error);
    if (parsed.has_value() == !error.empty()) std::abort();
    if (!parsed) return 0;
    const auto texts = Korvo::TextsFor(*parsed, "es", &error);
    // Every key of a document without duplicates is in the map.
    if (texts && texts->size() != parsed->items.size()) std::abort();
    return 0;
}
