// Feeds arbitrary key file text to the key reader: a 32-byte key or nothing, and a key reads back from its hex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/Crypto.h"
#include "platform/storage/FileBackedPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto key = Engine::FileBackedPrefs::ParseKey(text);
    if (!key) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(key->data()), key->size());
    if (Engine::FileBackedPrefs::ParseKey(Engine::HexEncode(bytes)) != key) std::abort();
    return 0;
}
