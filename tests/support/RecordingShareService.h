// Test fake of the share service: records every shared text and answers at once with a scripted outcome.
#pragma once

#include <string>
#include <vector>

#include "platform/services/IShareService.h"

namespace Testing {

class RecordingShareService final : public Engine::IShareService {
  public:
    std::vector<std::string> texts;
    Engine::ShareOutcome outcome = Engine::ShareOutcome::Copied;
    std::string address;

    void ShareText(const std::string& text, std::function<void(Engine::ShareOutcome)> done) override {
        texts.push_back(text);
        if (done) done(outcome);
    }
    std::string PlayAddress() const override { return address; }
};

}  // namespace Testing
