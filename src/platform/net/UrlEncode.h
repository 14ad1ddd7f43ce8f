// Percent-encoding of a query value: everything but the unreserved characters becomes %XX.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// RFC 3986: letters, digits and "-._~" pass; every other byte (UTF-8 bytes too) becomes %XX in
// upper-case hex, so a space is "%20" and "&" or "=" cannot split the query.
std::string UrlEncode(std::string_view value);

}  // namespace Engine
