// [tileloop-scores] Behind a proxy the client is who the proxy says, and only the trusted proxy is believed.
#include <gtest/gtest.h>

#ifdef TILELOOP_SCORES_HTTP
#include "HttpMessage.h"

namespace {

// Runs a table of cases through Scores::ClientAddress: each row fills a bare request with headers
// and passes the socket peer and the configured proxy as strings. The peer is the answer unless it
// equals that proxy; then the last X-Forwarded-For entry is, provided it is an IP address.
TEST(ScoresClientAddressTest, OnlyTheTrustedProxysForwardedForNamesTheClient) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> headers;
        const char* peer;
        const char* trusted;
        const char* client;
    };
    const Case cases[] = {
        {"no proxy trusted", {{"x-forwarded-for", "203.0.113.7"}}, "198.51.100.1", "", "198.51.100.1"},
        {"another peer", {{"x-forwarded-for", "203.0.113.7"}}, "198.51.100.9", "198.51.100.1", "198.51.100.9"},
        {"the trusted proxy", {{"x-forwarded-for", "203.0.113.7"}}, "198.51.100.1", "198.51.100.1", "203.0.113.7"},
        {"the proxy's entry is the last",
         {{"x-forwarded-for", "10.0.0.1, 203.0.113.7"}},
         "127.0.0.1",
         "127.0.0.1",
         "203.0.113.7"},
        {"a client's own header comes first",
         {{"x-forwarded-for", "10.9.9.9"}, {"x-forwarded-for", "2001:db8::5"}},
         "127.0.0.1",
         "127.0.0.1",
         "2001:db8::5"},
        {"not an address", {{"x-forwarded-for", "evil, not-an-ip"}}, "127.0.0.1", "127.0.0.1", "127.0.0.1"},
        {"no header", {}, "127.0.0.1", "127.0.0.1", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        Scores::HttpRequest request;
        request.headers = c.headers;
        EXPECT_EQ(Scores::ClientAddress(request, c.peer, c.trusted), c.client) << c.what;
    }
}

}  // namespace
#endif
