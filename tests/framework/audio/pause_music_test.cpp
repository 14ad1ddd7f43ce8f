// [PauseMusic] The ad manager's music messages: master volume saved once and restored, sources paused, observers only
// while active.
#include "framework/audio/PauseMusic.h"
#include "framework/audio/PauseMusicAudioListener.h"

#include <gtest/gtest.h>

#include "framework/audio/MusicPauseMessages.h"
#include "framework/core/MessageManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

// Drives the two music messages through the main bus and reads the listener volume or the audio
// source straight after each post, since delivery happens inside the call. The listener volume,
// the saved volume and the paused flag are static, so the fixture resets them both before and
// after each test. The cases cover repeated, unmatched and doubled pauses, components that are
// inactive or disabled, and an object with no source.
class PauseMusicTest : public Testing::WorldFixture {
  protected:
    PauseMusicTest() { ResetShared(); }
    ~PauseMusicTest() override { ResetShared(); }
    static void ResetShared() {
        Engine::AudioListener::ResetState();
        PauseMusicAudioListener::korvoAudioListenerVolume = 0.0f;
        PauseMusicAudioListener::korvoAudioPaused = false;
    }
    static void Post(std::string_view id) { MessageManager::main().PostNotification(id); }
};

TEST_F(PauseMusicTest, PauseTwiceThenUnpauseOnceRestoresTheFirstSavedVolume) {
    world.CreateObject("listener").AddComponent<PauseMusicAudioListener>();
    Frame();
    Engine::AudioListener::SetVolume(0.8f);
    Post(kPauseMusicMessage);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    Post(kPauseMusicMessage);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    // The second pause must not save again: the volume is already 0 by then, so saving it would
    // replace 0.8 and the unpause would restore silence.
    EXPECT_FLOAT_EQ(PauseMusicAudioListener::korvoAudioListenerVolume, 0.8f);
    Post(kUnpauseMusicMessage);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    EXPECT_FALSE(PauseMusicAudioListener::korvoAudioPaused);
}

TEST_F(PauseMusicTest, UnpauseWithoutPauseAndInactiveListenersLeaveTheVolume) {
    Engine::Object& holder = world.CreateObject("listener");
    holder.AddComponent<PauseMusicAudioListener>();
    Frame();
    Engine::AudioListener::SetVolume(0.6f);
    Post(kUnpauseMusicMessage);
    // The saved volume is still 0 from the reset, so an unpause that restored it without checking
    // the paused flag would mute the 0.6.
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.6f);

    holder.SetActive(false);
    Post(kPauseMusicMessage);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.6f);
    // Deactivating the object takes its observer off the bus, so the message finds nobody rather
    // than a handler that ignores it.
    EXPECT_EQ(MessageManager::main().ObserverCount(kPauseMusicMessage), 0u);
}

TEST_F(PauseMusicTest, TwoListenersPauseAndRestoreOnce) {
    world.CreateObject("a").AddComponent<PauseMusicAudioListener>();
    world.CreateObject("b").AddComponent<PauseMusicAudioListener>();
    Engine::AudioListener::SetVolume(0.5f);
    // Only one listener may save. If the second stored the 0 left by the first, the unpause would
    // end at 0 instead of 0.5.
    Post(kPauseMusicMessage);
    Post(kUnpauseMusicMessage);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.5f);
}

TEST_F(PauseMusicTest, SourceIsPausedAndResumedOnlyWhileActive) {
    Engine::Object& music = world.CreateObject("music");
    auto& source = music.AddComponent<Engine::AudioSource>();
    source.clip = Engine::AudioClip::Create("song", 44100 * 10, 1, 44100);
    source.loop = true;
    music.AddComponent<PauseMusic>();
    Frame();
    source.Play();
    Post(kPauseMusicMessage);
    EXPECT_TRUE(source.isPaused());
    Post(kUnpauseMusicMessage);
    EXPECT_TRUE(source.isPlaying());

    music.GetComponent<PauseMusic>()->SetEnabled(false);
    Post(kPauseMusicMessage);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(PauseMusicTest, ObjectWithoutASourceIgnoresBothMessages) {
    auto& pause = world.CreateObject("silent").AddComponent<PauseMusic>();
    Frame();
    // With no source on the object the reference stays empty, so both handlers have to test it
    // before use.
    EXPECT_FALSE(pause.audioSource);
    EXPECT_NO_THROW(Post(kPauseMusicMessage));
    EXPECT_NO_THROW(Post(kUnpauseMusicMessage));
}

}  // namespace
