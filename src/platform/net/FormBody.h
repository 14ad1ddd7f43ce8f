// The body of an application/x-www-form-urlencoded POST.
#pragma once

#include <string>

#include "platform/net/IHttpClient.h"

namespace Engine {

// "name=value&name=value" in the given order, every name and value percent-encoded (UrlEncode), so
// "&", "=", "+" and non-ASCII text arrive as sent. An empty value gives "name=".
std::string FormBody(const HttpForm& form);

// The reverse, for servers and tests: splits on "&" and "=", decodes %XX and "+" (a space).
// Malformed escapes are kept as they stand.
HttpForm ParseFormBody(std::string_view body);

}  // namespace Engine
