// Building addresses: percent-encoding of a query value (everything but the unreserved characters becomes
// %XX) and joining a base address with a path.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// RFC 3986: letters, digits and "-._~" pass; every other byte (UTF-8 bytes too) becomes %XX in
// upper-case hex, so a space is "%20" and "&" or "=" cannot split the query.
std::string UrlEncode(std::string_view value);

// base + path with exactly one "/" between them: "http://h/" and "/game/x" give "http://h/game/x".
std::string JoinUrlPath(std::string_view base, std::string_view path);

}  // namespace Engine
