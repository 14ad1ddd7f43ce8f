// HTTP/1.1 requests and replies of the score server: an incremental request reader and a reply writer.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Scores {

// Request heads (request line and headers) longer than this are refused (431).
inline constexpr std::size_t kMaxHeadBytes = 8 * 1024;
// Request bodies larger than this are refused (413) before they are read.
inline constexpr std::size_t kMaxRequestBytes = 8 * 1024;

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target without its query
    // Query fields, then the fields of a form body (application/x-www-form-urlencoded), decoded.
    std::vector<std::pair<std::string, std::string>> params;
    bool keepAlive = true;  // false for "Connection: close" and HTTP/1.0 without keep-alive
    // The headers as received, names in lower case; the front has already read the framing ones.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string peer;  // the client's address ("127.0.0.1"), for limits per address

    // The first field of that name, or nullptr.
    const std::string* Param(std::string_view name) const;
    // The first header of that name (lower case), or nullptr.
    const std::string* Header(std::string_view lowerName) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    // Written after the standard ones (Content-Type, Content-Length, Connection), e.g. Retry-After.
    std::vector<std::pair<std::string, std::string>> headers;
};

// What the bytes received so far on a connection hold.
struct ParsedRequest {
    enum class State { NeedMore, Complete, Bad } state = State::NeedMore;
    HttpRequest request;           // when Complete
    std::size_t consumed = 0;      // bytes of the buffer that request took, when Complete
    bool expectsContinue = false;  // NeedMore: the head is in and asks for "100 Continue" before its body
    bool head = false;             // Complete: a HEAD request, given to the routes as GET (answer without body)
    HttpResponse error;            // when Bad: the answer, after which the connection closes
};

// Reads one request after another from the front of a connection's bytes, strictly: header names are
// tokens, folded lines, NUL, bare CR or LF, conflicting Content-Length and codings other than chunked are
// refused, HTTP/1.1 needs exactly one Host, Connection is a token list, absolute-form targets are taken.
class RequestReader {
  public:
    RequestReader();
    ~RequestReader();
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    // `buffer` starts at the request being read; after NeedMore call again with the same bytes and more.
    // After Complete (drop `consumed` bytes) or Bad the next call starts a new request.
    ParsedRequest Read(std::string_view buffer);

  private:
    struct State;
    std::unique_ptr<State> _state;
};

// The first request at the front of `buffer` (pipelined requests after it are left in place).
ParsedRequest ParseRequest(std::string_view buffer);

// The client's address: `peer` itself, unless `peer` is the trusted proxy in front (non-empty) and the
// request carries the address that proxy saw: the last entry of the last X-Forwarded-For header (the one
// the proxy appended; what a client wrote itself comes before it). Anything that is not an IP address
// leaves `peer`.
std::string ClientAddress(const HttpRequest& request, const std::string& peer, const std::string& trustedProxy);

// The whole reply with Content-Length and the Connection header; `headOnly` leaves the body out (HEAD).
std::string SerializeResponse(const HttpResponse& response, bool keepAlive, bool headOnly = false);

}  // namespace Scores
