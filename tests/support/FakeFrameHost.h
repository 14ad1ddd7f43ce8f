// A window driver for frame-loop tests: scripted pump results, a clock that moves 50 ms per look and
// by each wait's length, recorded waits, presents, screenshots and quality levels.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/sdl/FrameHost.h"
#include "platform/ui/RecordingRenderer.h"

namespace TestSupport {

using Events = Engine::FrameHost::Events;

class FakeHost : public Engine::FrameHost {
  public:
    Events PumpEvents(Engine::World&) override {
        if (pumps.empty()) return {};
        const Events e = pumps.front();
        pumps.pop_front();
        return e;
    }
    void WaitForEvents(double seconds) override {
        calls.push_back("wait");
        waits.push_back(seconds);
        now += seconds;
    }
    double Now() const override { return now += 0.05; }  // 50 ms per look at the clock
    Engine::Renderer& renderer() override { return recorder; }
    Engine::AudioBackend& audio() override { return sound; }
    bool SaveScreenshot(const std::filesystem::path&) override {
        calls.push_back("shot after frame " + std::to_string(recorder.frameCount()));
        return true;
    }
    void Present() override { calls.push_back("present " + std::to_string(recorder.frameCount())); }
    void SetQualityLevel(int level, int) override { qualities.push_back(level); }
    void SetScreenSleep(bool) override {}
    bool vsync() const override { return true; }

    std::deque<Events> pumps;
    std::vector<std::string> calls;
    std::vector<double> waits;  // seconds asked for, one per "wait"
    std::vector<int> qualities;
    mutable double now = 0;
    Engine::RecordingRenderer recorder;
    Engine::RecordingAudioBackend sound;
};

}  // namespace TestSupport
