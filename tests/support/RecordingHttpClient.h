// Recording fake of the HTTP client: keeps every request; the test answers each call, or sets one reply for all.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace Testing {

class RecordingHttpClient : public Engine::IHttpClient {
  public:
    struct Sent {
        Engine::HttpRequest request;
        std::shared_ptr<Engine::HttpCall> call;
    };

    std::shared_ptr<Engine::HttpCall> Send(Engine::HttpRequest request) override {
        auto call = std::make_shared<Engine::HttpCall>();
        sent.push_back({std::move(request), call});
        return call;
    }
    // With a standing reply, every open call completes with it at the next poll.
    void Poll() override {
        ++polls;
        if (!standingReply) return;
        for (auto& s : sent)
            if (!s.call->done()) s.call->Complete(*standingReply);
    }
    std::size_t InFlight() const override {
        std::size_t open = 0;
        for (const auto& s : sent) open += s.call->done() ? 0 : 1;
        return open;
    }

    static Engine::HttpResult Reply(std::string body, long status = 200) { return {true, {}, status, std::move(body)}; }
    static Engine::HttpResult TransportFailure(std::string why) { return {false, std::move(why), 0, {}}; }

    std::vector<Sent> sent;
    std::optional<Engine::HttpResult> standingReply;
    int polls = 0;
};

}  // namespace Testing
