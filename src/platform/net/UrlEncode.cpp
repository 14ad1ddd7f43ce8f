// Percent-encoding of query values; base and path joined.
#include "platform/net/UrlEncode.h"

namespace Engine {

// Escapes text byte by byte for use inside an address, and joins a base address with a path.
// UrlEncode knows nothing of address structure, so it must get single values: a whole address
// would have its "/" and ":" escaped too.
std::string UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and its shift would
        // index outside kHex; as unsigned it gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string JoinUrlPath(std::string_view base, std::string_view path) {
    while (base.ends_with('/')) base.remove_suffix(1);
    while (path.starts_with('/')) path.remove_prefix(1);
    std::string url(base);
    url += '/';
    url += path;
    return url;
}

}  // namespace Engine
