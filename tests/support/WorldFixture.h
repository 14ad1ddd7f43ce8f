// Headless test fixture: a World stepped frame by frame with a fixed time step, scripted
// touches in screen pixels, the captured log, the recorded draw list and the recorded audio calls.
// The fixture installs its fakes as one services set; a derived fixture or a test installs more with
// its own Engine::ServicesScope (see support/SwapService.h), declared after the fakes it points to, so
// the world, destroyed last, only ever sees live services.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/ui/RecordingRenderer.h"
#include "platform/ui/RenderSystem.h"
#include "platform/world/World.h"

namespace Testing {

class WorldFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 1.0f / 60.0f;

    WorldFixture() {
        Engine::Log::SetConsole(false);
        Engine::AudioListener::ResetState();
        Engine::AudioListener::Apply();
        audio.Clear();
    }
    ~WorldFixture() override {
        Engine::AudioListener::ResetState();
        Engine::Log::SetConsole(true);
    }

    void Frame(float seconds = kStep) {
        world.Step(seconds);
        if (afterFrame) afterFrame();
    }
    void Frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // Runs frames until `seconds` of real time have passed.
    void Run(float seconds, float step = kStep) {
        const float end = world.clock().realtimeSinceStartup() + seconds - step * 0.5f;
        while (world.clock().realtimeSinceStartup() < end) Frame(step);
    }
    void TouchDown(Engine::Vec2 p) { world.input().PointerDown(p); }
    void TouchMove(Engine::Vec2 p) { world.input().PointerMove(p); }
    void TouchUp(Engine::Vec2 p) { world.input().PointerUp(p); }
    // Press and release at one screen point, one frame each.
    void TapScreen(Engine::Vec2 p) {
        TouchDown(p);
        Frame();
        TouchUp(p);
        Frame();
    }
    // Press at `from`, move by `by` in `steps` frames, release there.
    void DragScreen(Engine::Vec2 from, Engine::Vec2 by, int steps = 6) {
        TouchDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            TouchMove(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        TouchUp(from + by);
        Frame();
    }
    // Draws the world into the recording renderer and returns the frame's items, back to front.
    const std::vector<Engine::DrawItem>& Render() {
        renderSystem.Render(world, renderer);
        return renderer.items();
    }

    std::function<void()> afterFrame;  // when set, runs after every frame the fixture steps

    Engine::Services Fakes() {
        Engine::Services set;
        set.audio = &audio;
        return set;
    }

    Engine::LogCapture log;
    Engine::RecordingAudioBackend audio;  // the current audio back-end while the fixture lives
    Engine::ServicesScope fakes{Fakes()};
    Engine::RecordingRenderer renderer;
    Engine::RenderSystem renderSystem;
    Engine::World world;
};

}  // namespace Testing
