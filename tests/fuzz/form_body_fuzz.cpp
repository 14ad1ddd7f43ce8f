// Feeds arbitrary bytes to the form-body decoder the score server reads every POST with. What it decodes
// must survive a round trip: encoded again and decoded, the same fields in the same order; and fields
// cut from the input (any bytes, "&", "=" and "%" among them) come back as they were sent.
#include "platform/net/FormBody.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Engine::HttpForm decoded = Engine::ParseFormBody(text);
    if (Engine::ParseFormBody(Engine::FormBody(decoded)) != decoded) std::abort();

    // The input read as fields: a zero byte ends a name, a newline ends a value.
    Engine::HttpForm sent;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::size_t split = field.find('\0');
        if (split == std::string_view::npos)
            sent.emplace_back(std::string(field), std::string());
        else
            sent.emplace_back(std::string(field.substr(0, split)), std::string(field.substr(split + 1)));
    }
    // An empty name with an empty value is written as a bare "=" and read back as that field; a form of
    // only such fields is fine too. Every field comes back.
    if (Engine::ParseFormBody(Engine::FormBody(sent)) != sent) std::abort();
    return 0;
}
