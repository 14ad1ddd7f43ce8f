// Form bodies: encode for sending, decode for the loopback servers and tests.
#include "platform/net/FormBody.h"

#include "platform/net/UrlEncode.h"

namespace Engine {
namespace {

// Turns a list of name and value pairs into one form string and back, keeping order and repeated
// names. FormBody escapes both halves of a pair through UrlEncode. ParseFormBody cuts the raw text
// into pairs first and decodes the halves afterwards, so an escaped "&" or "=" stays inside its
// value. HexValue returns -1 for a non-digit, which makes Decode keep that "%" as plain text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a "+", and skipping both digits keeps the result from
            // being decoded again.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormBody(const HttpForm& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        // After the first field the body holds at least "=", so this test works even when that
        // field's name is empty.
        if (!body.empty()) body += '&';
        body += UrlEncode(name);
        body += '=';
        body += UrlEncode(value);
    }
    return body;
}

HttpForm ParseFormBody(std::string_view body) {
    HttpForm form;
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c".
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            form.emplace_back(Decode(pair), std::string{});
        else
            form.emplace_back(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
    }
    return form;
}

}  // namespace Engine
