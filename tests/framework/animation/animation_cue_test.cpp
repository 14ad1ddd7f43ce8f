// [KorvoUI] The logo sound cue.
#include "framework/animation/AnimationCue.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "support/WorldFixture.h"

namespace {

using AnimationCueTest = Testing::WorldFixture;

TEST_F(AnimationCueTest, PlaysTheLogoSoundAlsoByName) {
    Engine::Object& logo = world.CreateObject("logo");
    auto& source = logo.AddComponent<Engine::AudioSource>();
    // Otherwise the source could start by itself and hide whether the cue did it.
    source.playOnAwake = false;
    // 44100 samples at 44100 Hz last one second, so a sound started after 0.1 s is still playing
    // when checked at 0.2 s.
    source.clip = Engine::AudioClip::Create("logo", 44100, 1, 44100);
    auto& cue = logo.AddComponent<Korvo::AnimationCue>();
    Frame();
    cue.PlayLogoSound();  // no sound assigned: nothing
    EXPECT_FALSE(source.isPlaying());
    cue.logoSound = source;
    cue.Invoke("PlayLogoSound", 0.1f);
    Run(0.2f);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
