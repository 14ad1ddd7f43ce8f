// Headless test fixture: a World stepped frame by frame with a fixed time step, scripted
// touches in screen pixels, and the captured log.
#pragma once

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/World.h"

namespace Testing {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    WorldFixture() { Engine::Log::SetConsole(false); }
    ~WorldFixture() override { Engine::Log::SetConsole(true); }

    void Frame(float seconds = kStep) { world.Step(seconds); }
    void Frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i) world.Step(seconds);
    }
    // Runs frames until `seconds` of real time have passed.
    void Run(float seconds, float step = kStep) {
        const float end = world.clock().realtimeSinceStartup() + seconds - step * 0.5f;
        while (world.clock().realtimeSinceStartup() < end) world.Step(step);
    }
    void TouchDown(Engine::Vec2 p) { world.input().PointerDown(p); }
    void TouchMove(Engine::Vec2 p) { world.input().PointerMove(p); }
    void TouchUp(Engine::Vec2 p) { world.input().PointerUp(p); }

    Engine::LogCapture log;
    Engine::World world;
};

}  // namespace Testing
