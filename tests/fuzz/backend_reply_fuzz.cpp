// Feeds arbitrary reply bodies and statuses to what the score back-end client reads from a reply: the
// failure text of an error status and the player id of a successful one. Never a crash, and an id taken
// is always short printable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/BackEndReplies.h"
#include "platform/net/IHttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Engine::HttpResult reply;
    reply.transportOk = (data[0] & 1) != 0;
    if (!reply.transportOk) reply.transportError = "Couldn't connect to server";
    reply.status = static_cast<long>(data[1]) * 4 - 200;  // negative, 2xx and the rest
    reply.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    if (reply.failure().empty()) std::abort();
    if (!reply.succeeded()) return 0;
    const auto id = Korvo::PlayerIDFromReply(reply.body);
    if (!id) return 0;
    if (id->empty() || id->size() > Korvo::kMaxPlayerIDLength || id->front() == '"' || id->back() == '"') std::abort();
    for (const char c : *id)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    if (reply.body.find(*id) == std::string::npos) std::abort();
    return 0;
}
