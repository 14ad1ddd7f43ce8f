// HTTP/1.1 request reading (Boost.Beast's parser, with the checks it leaves to us) and reply writing.
#include "HttpMessage.h"

#include "platform/net/FormBody.h"

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cctype>
#include <optional>

namespace Scores {
namespace http = boost::beast::http;

namespace {

// The size test comes first because std::equal takes only the start of `b` and would read past a
// shorter one. The casts are needed since std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into the caller's bytes, so it lives only as long as they do; text made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// `consumed` stays 0 in a refusal, so the caller cannot use it to find where the next request
// starts.
ParsedRequest Refuse(int status, std::string why) {
    ParsedRequest parsed;
    parsed.state = ParsedRequest::State::Bad;
    parsed.error.status = status;
    parsed.error.body = std::move(why);
    return parsed;
}

// An unlisted status still gets a reason text, so the status line keeps its three parts.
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

// Query fields are appended before form fields, so when both carry a name the query's value is
// returned. The pointer is good until `params` changes.
const std::string* HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : params)
        if (key == name) return &value;
    return nullptr;
}

// The comparison is exact and relies on Read having stored the names in lower case; a name passed
// with capitals finds nothing.
const std::string* HttpRequest::Header(std::string_view lowerName) const {
    for (const auto& [key, value] : headers)
        if (key == lowerName) return &value;
    return nullptr;
}

// `parser` is engaged only while a request is being read. Read empties it on Complete and Bad, and
// the empty optional is what makes the next call run Start.
struct RequestReader::State {
    std::optional<http::request_parser<http::string_body>> parser;
    std::size_t fed = 0;      // bytes of the request given to the parser
    std::size_t scanned = 0;  // bytes of the head checked for what the parser would let through
    bool headEnded = false;   // the scan reached the empty line
    bool headChecked = false;
    bool expectsContinue = false;

    // Scan progress is cleared here and not in NewParser, which also runs between tries at the
    // same head, when the bytes already scanned must stay counted.
    void Start() {
        NewParser();
        scanned = 0;
        headEnded = headChecked = expectsContinue = false;
    }
    // The limits belong to the parser object, so each new one needs them set again. `fed` returns
    // to 0 because a new parser has to see the request from its first byte.
    void NewParser() {
        parser.emplace();
        parser->header_limit(static_cast<std::uint32_t>(kMaxHeadBytes));
        parser->body_limit(kMaxRequestBytes);
        parser->eager(false);  // stop after the head, so it is checked before any body is read
        fed = 0;
    }
};

namespace {

// What the parser tolerates and we do not: NUL, CR or LF alone, and folded lines (which a proxy in front
// may read differently). Scans the head from `at`; returns the refusal, or nullopt.
std::optional<std::string> ScanHead(std::string_view buffer, std::size_t& at, bool& ended) {
    // The scan covers at most 8192 + 4 = 8196 bytes, the 4 leaving room for the CRLF CRLF that
    // closes a head. If no end turns up in a buffer of more than 8192 bytes, Read answers 431.
    const std::size_t end = std::min(buffer.size(), kMaxHeadBytes + 4);
    for (; at < end; ++at) {
        const char c = buffer[at];
        if (c == '\0') return "NUL in the request head";
        if (c == '\r') {
            // `at` is left on the CR, so the next call looks at it again together with the byte
            // after it. The same holds for an LF at the end of the buffer below.
            if (at + 1 >= buffer.size()) return std::nullopt;  // wait for what follows
            if (buffer[at + 1] != '\n') return "CR without LF in the request head";
            continue;
        }
        if (c != '\n') continue;
        // Testing `at == 0` first keeps the look at the previous byte inside the buffer.
        if (at == 0 || buffer[at - 1] != '\r') return "request lines must end in CRLF";
        if (at + 1 >= buffer.size()) return std::nullopt;
        const char next = buffer[at + 1];
        if (next == ' ' || next == '\t') return "folded header lines are not accepted";
        // In "GET / HTTP/1.1" followed by CRLF CRLF, the first LF is at 15 and the CR at 16 ends
        // the scan, perhaps before the last LF has arrived; the parser then asks for more. The `at
        // >= 2` test keeps a CRLF at the very start of the buffer from counting as the end of a
        // head.
        if (next == '\r' && at >= 2) {  // the empty line that ends the head
            ended = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int StatusOf(const boost::system::error_code& error) {
    if (error == http::error::header_limit) return 431;
    if (error == http::error::body_limit) return 413;
    if (error == http::error::bad_version) return 505;
    return 400;
}

// The path of an origin-form ("/p?q") or absolute-form ("http://host/p?q") target; nullopt for others.
std::optional<std::string_view> OriginOf(std::string_view target) {
    if (!target.empty() && target.front() == '/') return target;
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (target.size() < scheme.size() || !EqualsNoCase(target.substr(0, scheme.size()), scheme)) continue;
        const std::string_view rest = target.substr(scheme.size());
        const std::size_t path = rest.find_first_of("/?");
        if (path == 0) return std::nullopt;  // no authority
        if (path == std::string_view::npos) return std::string_view("/");
        if (rest[path] == '?') return std::nullopt;  // "http://host?q": no path to answer
        return rest.substr(path);
    }
    // Targets such as "*" or "host:443" end up here and are refused by CheckHead.
    return std::nullopt;
}

// The checks of a whole head that the parser leaves to us; nullopt when it may go on.
std::optional<ParsedRequest> CheckHead(const http::request_parser<http::string_body>& parser) {
    const auto& message = parser.get();
    if (message.version() != 11 && message.version() != 10) return Refuse(505, "HTTP/1.0 or HTTP/1.1 only");
    const std::size_t hosts = message.count(http::field::host);
    // An HTTP/1.0 request may leave Host out, but two Host fields are refused in either version.
    if (hosts > 1 || (hosts == 0 && message.version() == 11)) return Refuse(400, "exactly one Host is needed");
    const std::size_t codings = message.count(http::field::transfer_encoding);
    if (codings > 0) {
        // The lookup gives the first field only, hence the count beside it: "gzip, chunked" in one
        // field fails the comparison, and two separate fields fail the count.
        const std::string_view coding = Trim(message[http::field::transfer_encoding]);
        if (codings > 1 || !EqualsNoCase(coding, "chunked") || !parser.chunked())
            return Refuse(501, "only the chunked transfer coding is supported");
    }
    if (!OriginOf(message.target())) return Refuse(400, "malformed request target");
    return std::nullopt;
}

}  // namespace

RequestReader::RequestReader() : _state(std::make_unique<State>()) {}
// Defined here, where State is complete, because the unique_ptr cannot delete the type the header
// only declares.
RequestReader::~RequestReader() = default;

// Works in two stages: ScanHead goes over the raw bytes until the head ends, and only then does
// the parser get any. Progress is kept in State as offsets from the start of `buffer`, so the
// caller must not drop bytes from its front between NeedMore results.
ParsedRequest RequestReader::Read(std::string_view buffer) {
    State& s = *_state;
    if (!s.parser) s.Start();
    auto fail = [&s](ParsedRequest refusal) {
        s.parser.reset();
        return refusal;
    };
    if (!s.headEnded) {
        if (auto why = ScanHead(buffer, s.scanned, s.headEnded)) return fail(Refuse(400, std::move(*why)));
        if (!s.headEnded) {
            if (buffer.size() > kMaxHeadBytes) return fail(Refuse(431, "request head too large"));
            return {};
        }
    }
    // A parser that once asked for more of a head does not look for its end again (it skips what it
    // searched): until the head is read, each try starts afresh.
    if (!s.parser->is_header_done()) s.NewParser();
    auto& parser = *s.parser;
    // With eager off, put returns once the head is parsed, so a request with a body takes several
    // rounds. `fed` outlives the call, so body bytes parsed earlier are not given to the parser
    // again.
    while (!parser.is_done() && s.fed < buffer.size()) {
        boost::system::error_code error;
        const std::size_t took = parser.put(boost::asio::buffer(buffer.data() + s.fed, buffer.size() - s.fed), error);
        s.fed += took;
        // Not a failure: the bytes taken are already counted in `fed`, and the request stays open
        // for the next call.
        if (error == http::error::need_more) break;
        if (error) return fail(Refuse(StatusOf(error), error.message()));
        // Runs once per request, on the round that completes the head.
        if (parser.is_header_done() && !s.headChecked) {
            s.headChecked = true;
            if (auto refusal = CheckHead(parser)) return fail(std::move(*refusal));
            const auto expect = parser.get().find(http::field::expect);
            s.expectsContinue = expect != parser.get().end() && EqualsNoCase(Trim(expect->value()), "100-continue");
        }
        // A round that takes nothing and reports no error would otherwise repeat forever.
        if (took == 0) break;
    }
    if (!parser.is_done()) {
        ParsedRequest more;
        // Stays set on each NeedMore until the body is in, so the caller has to remember that it
        // has already sent its "100 Continue".
        more.expectsContinue = s.headChecked && s.expectsContinue;
        return more;
    }

    ParsedRequest parsed;
    HttpRequest& request = parsed.request;
    const auto& message = parser.get();
    request.method = std::string(message.method_string());
    parsed.head = message.method() == http::verb::head;
    if (parsed.head) request.method = "GET";
    request.keepAlive = parser.keep_alive();
    bool formBody = false;
    for (const auto& field : message) {
        std::string name(field.name_string());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        // Parameters are cut off first, so "application/x-www-form-urlencoded; charset=UTF-8"
        // still counts as a form. With repeated Content-Type fields the last one decides.
        if (field.name() == http::field::content_type)
            formBody = EqualsNoCase(Trim(field.value().substr(0, field.value().find(';'))),
                                    "application/x-www-form-urlencoded");
        request.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    // The dereference relies on CheckHead having refused targets without an origin. The view
    // points into the parser's message, so the parser may be reset only after everything has been
    // copied out.
    const std::string_view target = *OriginOf(message.target());
    const std::size_t query = target.find('?');
    // "/top?level=3" gives the path "/top" and the field level=3; without a "?" the whole target
    // is the path.
    request.path = std::string(target.substr(0, query));
    if (query != std::string_view::npos) AppendForm(target.substr(query + 1), request.params);
    if (formBody) AppendForm(message.body(), request.params);
    parsed.state = ParsedRequest::State::Complete;
    parsed.consumed = s.fed;
    s.parser.reset();
    return parsed;
}

std::string ClientAddress(const HttpRequest& request, const std::string& peer, const std::string& trustedProxy) {
    // The empty test matters when `peer` is empty too, as Admit leaves it if the remote endpoint
    // cannot be read: the two would match and the header would be believed.
    if (trustedProxy.empty() || peer != trustedProxy) return peer;
    const std::string* forwarded = nullptr;
    // No break here: each match replaces the one before, which leaves the last header.
    for (const auto& [name, value] : request.headers)
        if (name == "x-forwarded-for") forwarded = &value;
    if (!forwarded) return peer;
    const std::size_t comma = forwarded->rfind(',');
    // For "a, b" the comma is at 1 and the trimmed rest is "b"; without a comma the whole value is
    // taken.
    const std::string_view last = Trim(std::string_view(*forwarded).substr(comma == std::string::npos ? 0 : comma + 1));
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(std::string(last), error);
    // The address is written out again from its parsed form, so different spellings of one IPv6
    // address share one per-address limit.
    return error ? peer : address.to_string();
}

// The reader goes away on return, so after NeedMore nothing is remembered and a later call starts
// from the first byte.
ParsedRequest ParseRequest(std::string_view buffer) {
    RequestReader reader;
    return reader.Read(buffer);
}

std::string SerializeResponse(const HttpResponse& response, bool keepAlive, bool headOnly) {
    std::string out;
    out.reserve(192 + response.contentType.size() + (headOnly ? 0 : response.body.size()));
    out.append("HTTP/1.1 ").append(std::to_string(response.status)).append(" ").append(Reason(response.status));
    out.append("\r\nContent-Type: ").append(response.contentType);
    // The length is that of the full body even when `headOnly` leaves it out.
    out.append("\r\nContent-Length: ").append(std::to_string(response.body.size()));
    // This line ends with its own CRLF, as does each header in the loop, so the Connection line
    // follows correctly even when there are no extra headers.
    out.append("\r\nX-Content-Type-Options: nosniff\r\n");
    for (const auto& [name, value] : response.headers) out.append(name).append(": ").append(value).append("\r\n");
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!headOnly) out += response.body;
    return out;
}

}  // namespace Scores
