// Feeds arbitrary text to the Base64 decoder the save record goes through; accepted text must be canonical.
#include "platform/storage/Crypto.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = Engine::Base64Decode(text)) {
        if (Engine::Base64Encode(*decoded) != text) std::abort();
    }
    if (Engine::Base64Decode(Engine::Base64Encode(text)) != text) std::abort();
    return 0;
}
