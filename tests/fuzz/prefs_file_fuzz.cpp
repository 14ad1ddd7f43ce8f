// Feeds arbitrary bytes to the preference file loaders: the file decoder, the JSON form, and a seal round trip.
#include "platform/log/Log.h"
#include "platform/storage/FileBackedPrefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const Engine::AesKey& FuzzKey() {
    static const Engine::AesKey key = *Engine::FileBackedPrefs::ParseKey(std::string(64, 'a'));
    return key;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using Engine::FileBackedPrefs;
    using Engine::PrefsStore;

    // The loader's path: file bytes → JSON text → values. Whatever loads must write back and load the same.
    std::string error;
    if (const auto text = FileBackedPrefs::DecodeFile(bytes, FuzzKey(), &error)) {
        if (const auto values = PrefsStore::ValuesFromJsonText(*text, &error)) {
            const auto again = PrefsStore::ValuesFromJsonText(PrefsStore::ValuesToJsonText(*values), &error);
            Require(again && *again == *values);
        }
    }

    // Sealing any text must open to the same text, and one flipped bit must not.
    const auto sealed = FileBackedPrefs::SealFile(bytes, FuzzKey());
    Require(sealed.has_value());
    Require(FileBackedPrefs::DecodeFile(*sealed, FuzzKey(), &error) == std::string(bytes));
    // A flip inside the magic makes it read as plain text instead; anywhere after, it must be refused.
    const std::size_t flipped = 4 + size % (sealed->size() - 4);
    std::string tampered = *sealed;
    tampered[flipped] = static_cast<char>(tampered[flipped] ^ 0x01);
    Require(!FileBackedPrefs::DecodeFile(tampered, FuzzKey(), &error).has_value());
    return 0;
}
