// One HTTP/1.1 exchange over a plain loopback socket: the score server's tests speak bytes, so they hold
// whatever HTTP library the server uses.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Testing {

struct RawReply {
    int status = -1;  // -1: no reply could be read
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    // The first header of that (lower-case) name, or "".
    std::string Header(const std::string& lowerName) const;
};

// Sends `request` (whole, as bytes) to 127.0.0.1:`port` and reads the reply until the server closes the
// connection or its Content-Length is in (5 s at most).
RawReply RawExchange(int port, const std::string& request);

// A form POST with "Connection: close"; `fields` are encoded here.
RawReply RawPost(int port, const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields);
RawReply RawGet(int port, const std::string& target);

}  // namespace Testing
