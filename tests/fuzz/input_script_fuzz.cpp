// Feeds arbitrary text to the touch script reader: a script with frames in order, or one short printable error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/InputScript.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const App::InputScript::ParseOutcome parsed = App::InputScript::Parse(text);
    if (!parsed) {
        Require(parsed.script.events().empty());
        Require(parsed.error.starts_with("line ") && parsed.error.size() < 512);
        for (const char c : parsed.error) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        return 0;
    }
    int frame = 0;
    for (const App::ScriptEvent& event : parsed.script.events()) {
        Require(event.frame >= frame);
        Require(std::isfinite(event.position.x) && std::isfinite(event.position.y));
        frame = event.frame;
    }
    return 0;
}
