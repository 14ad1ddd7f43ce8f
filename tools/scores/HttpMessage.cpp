// HTTP/1.1 request parsing and reply writing of the score server.
#include "HttpMessage.h"

#include "platform/net/FormBody.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Scores {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

ParsedRequest Refuse(int status, std::string why) {
    ParsedRequest parsed;
    parsed.state = ParsedRequest::State::Bad;
    parsed.error.status = status;
    parsed.error.body = std::move(why);
    return parsed;
}

const char* Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

// Query strings and form bodies are both "a=1&b=x%20y+z": the game's own form codec reads them.
void AppendForm(std::string_view text, std::vector<std::pair<std::string, std::string>>& into) {
    for (auto& field : Engine::ParseFormBody(text)) into.push_back(std::move(field));
}

}  // namespace

const std::string* HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : params)
        if (key == name) return &value;
    return nullptr;
}

const std::string* HttpRequest::Header(std::string_view lowerName) const {
    for (const auto& [key, value] : headers)
        if (key == lowerName) return &value;
    return nullptr;
}

ParsedRequest ParseRequest(std::string_view buffer) {
    const std::size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        if (buffer.size() > kMaxHeadBytes) return Refuse(431, "request head too large");
        return {};
    }
    if (headEnd + 4 > kMaxHeadBytes) return Refuse(431, "request head too large");
    std::string_view head = buffer.substr(0, headEnd);

    // Request line: METHOD SP target SP HTTP/1.x
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    head = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return Refuse(400, "malformed request line");
    const std::string_view version = line.substr(sp2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refuse(505, "HTTP/1.0 or HTTP/1.1 only");
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (target.empty() || target.front() != '/') return Refuse(400, "malformed request target");

    ParsedRequest parsed;
    HttpRequest& request = parsed.request;
    request.method = std::string(line.substr(0, sp1));
    bool keepAliveAsked = false;
    bool closeAsked = false;
    bool formBody = false;
    std::optional<std::size_t> contentLength;
    while (!head.empty()) {
        const std::size_t end = head.find("\r\n");
        const std::string_view header = head.substr(0, end);
        head = end == std::string_view::npos ? std::string_view{} : head.substr(end + 2);
        const std::size_t colon = header.find(':');
        if (colon == std::string_view::npos || colon == 0) return Refuse(400, "malformed header");
        const std::string_view name = header.substr(0, colon);
        const std::string_view value = Trim(header.substr(colon + 1));
        std::string lowerName(name);
        std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        request.headers.emplace_back(std::move(lowerName), std::string(value));
        if (EqualsNoCase(name, "Content-Length")) {
            std::size_t length = 0;
            const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (error != std::errc{} || at != value.data() + value.size() || value.empty() ||
                (contentLength && *contentLength != length))
                return Refuse(400, "bad Content-Length");
            contentLength = length;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            return Refuse(501, "Transfer-Encoding is not supported; send Content-Length");
        } else if (EqualsNoCase(name, "Connection")) {
            closeAsked = closeAsked || EqualsNoCase(value, "close");
            keepAliveAsked = keepAliveAsked || EqualsNoCase(value, "keep-alive");
        } else if (EqualsNoCase(name, "Content-Type")) {
            formBody = EqualsNoCase(value.substr(0, value.find(';')), "application/x-www-form-urlencoded");
        } else if (EqualsNoCase(name, "Expect")) {
            parsed.expectsContinue = EqualsNoCase(value, "100-continue");
        }
    }
    request.keepAlive = !closeAsked && (version == "HTTP/1.1" || keepAliveAsked);

    const std::size_t bodyLength = contentLength.value_or(0);
    if (bodyLength > kMaxRequestBytes) return Refuse(413, "request body too large");
    const std::size_t total = headEnd + 4 + bodyLength;
    if (buffer.size() < total) {
        parsed.request = {};  // headers too: the complete parse fills them again
        return parsed;  // NeedMore; expectsContinue says whether to invite the body
    }
    const std::size_t query = target.find('?');
    request.path = std::string(target.substr(0, query));
    if (query != std::string_view::npos) AppendForm(target.substr(query + 1), request.params);
    if (formBody) AppendForm(buffer.substr(headEnd + 4, bodyLength), request.params);
    parsed.state = ParsedRequest::State::Complete;
    parsed.consumed = total;
    parsed.expectsContinue = false;
    return parsed;
}

std::string SerializeResponse(const HttpResponse& response, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "X-Content-Type-Options: nosniff\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += response.body;
    return out;
}

}  // namespace Scores
