// Plain-socket HTTP exchanges for the score server's tests.
#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace Testing {
namespace {

// Escapes byte by byte, so a space becomes %20 rather than "+", and "&" or "=" inside a field
// cannot split the form body.
std::string FormEncode(const std::string& text) {
    std::string out;
    // Unsigned, because std::isalnum is undefined for negative values and a sign-extended byte
    // would print more than two hex digits.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

// The match is exact against names stored in lower case, so a mixed-case argument finds nothing.
std::string RawReply::Header(const std::string& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return "";
}

RawReply RawExchange(int port, const std::string& request) {
    RawReply reply;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return reply;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A recv that waits this long without a byte fails, which ends the read loop just as a close
    // does.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return reply;
    }
    std::string got;
    std::size_t headEnd = std::string::npos;
    std::size_t length = std::string::npos;
    char buffer[4096];
    // Without a Content-Length, length stays npos and reading goes on until the close or timeout.
    // With headEnd 38 and length 5 it stops once 47 bytes are in.
    while (headEnd == std::string::npos || length == std::string::npos || got.size() < headEnd + 4 + length) {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        // Searches everything received so far, since the blank line may be split between two
        // reads.
        if (headEnd == std::string::npos && (headEnd = got.find("\r\n\r\n")) != std::string::npos) {
            std::string head = got.substr(0, headEnd);
            std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
            const std::size_t at = head.find("\r\ncontent-length:");
            // 17 is the length of the searched text, CRLF included; strtoul skips the space before
            // the digits.
            if (at != std::string::npos) length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
        }
    }
    close(fd);
    if (headEnd == std::string::npos || got.rfind("HTTP/1.", 0) != 0) return reply;
    // The status code follows the nine characters of "HTTP/1.1 ".
    reply.status = std::atoi(got.c_str() + 9);
    for (std::size_t line = got.find("\r\n") + 2; line < headEnd;) {
        const std::size_t end = std::min(got.find("\r\n", line), headEnd);
        const std::string header = got.substr(line, end - line);
        const std::size_t colon = header.find(':');
        if (colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string value = header.substr(colon + 1);
            // A value of spaces alone gives npos here, which erases it all.
            value.erase(0, value.find_first_not_of(' '));
            reply.headers.emplace_back(std::move(name), std::move(value));
        }
        line = end + 2;
    }
    // An npos length takes the rest; a connection cut early leaves a shorter body with the status
    // still set.
    reply.body = got.substr(headEnd + 4, length);
    return reply;
}

// Fields {a, "1 2"} and {b, "&"} give the body a=1%202&b=%26, with Content-Length 13 counted after
// encoding.
RawReply RawPost(int port, const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) body += (body.empty() ? "" : "&") + FormEncode(name) + "=" + FormEncode(value);
    return RawExchange(port, "POST " + path +
                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body);
}

// The target goes into the request line as given, so callers escape any query themselves.
RawReply RawGet(int port, const std::string& target) {
    return RawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace Testing
