// [AudioManager][SoundManager] Channels and clip table, sound and music switches with icons, sub-clips,
// screen sleep.
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "framework/audio/SoundManager.h"
#include "game/audio/AudioManagerBuilder.h"
#include "game/definitions/GameDefine.h"
#include "game/device/PreventDeviceFromSleep.h"
#include "game/progress/GameManager.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Image.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::AudioCallKind;
using Game::AudioClipType;
using Game::AudioManager;
using Game::GameManager;

// Each test plays through an AudioManager in a real world, while the fixture's recording audio
// device notes each call for the test to read back. The asset catalog serves the clips from the
// source assets folder.
class AudioManagerTest : public Testing::WorldFixture {
  protected:
    // The progress record is static and holds the sound and music switches, so it is reset here.
    // Otherwise a switch turned off in one test would still be off in the next.
    AudioManagerTest() { GameManager::dataSave = Game::DataSaveModule{}; }

    // The recorded calls are cleared after the first frame, so a test counts only the calls it
    // causes itself. A test that wants other saved switches or a registered button must set them
    // up before calling this.
    AudioManager& Build() {
        AudioManager& manager = Game::BuildAudioManager(world);
        Frame();  // Start applies the switches
        audio.Clear();
        return manager;
    }
    // A sound button registered with the definitions holder; its picture shows the switch.
    Engine::Image& AddSoundButton() {
        // The button and its picture sit on the same object. Only the button is registered, and
        // the test keeps the picture to see which sprite ends up on it.
        Engine::Object& definitions = world.CreateObject("GameDefine");
        Game::GameDefine::instance = &definitions.AddComponent<Game::GameDefine>();
        Engine::Object& button = world.CreateObject("SoundButton");
        Engine::Image& image = button.AddComponent<Engine::Image>();
        Game::GameDefine::instance->bSound.push_back(&button.AddComponent<Engine::Button>());
        return image;
    }

    // The catalog must stay declared above the scope that installs its address. Members are
    // destroyed in reverse order, so the service is taken out before the catalog goes away.
    Engine::AssetCatalog catalog{TILELOOP_SOURCE_ASSETS};
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::assets, &catalog)};
};

// Music off means volume zero, not a stopped channel: the clip is set and loops silently. That is
// why switching on again needs only a volume change, here to 0.2, and the music is heard from
// wherever it has got to.
TEST_F(AudioManagerTest, MusicOffStillStartsTheClipSilently) {
    AudioManager& manager = Build();
    manager.SetMusicStatus(false);
    manager.PlayMusic(AudioClipType::BGM_InGame);
    EXPECT_EQ(manager.AS_MUSIC->clip->name(), "BGM_InGame");
    EXPECT_TRUE(manager.AS_MUSIC->isPlaying());
    const auto plays = audio.Calls(AudioCallKind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].volume, 0.0f);
    EXPECT_TRUE(plays[0].loop);

    manager.SetMusicStatus(true);
    EXPECT_FLOAT_EQ(manager.AS_MUSIC->volume(), AudioManager::kMusicVolume);
    EXPECT_FLOAT_EQ(audio.Calls(AudioCallKind::SetVolume).back().volume, 0.2f);
}

// The clear jingle replaces the music on the music channel, so music off silences it.
TEST_F(AudioManagerTest, ClearJingleFollowsTheMusicSwitch) {
    AudioManager& manager = Build();
    manager.PlayMusic(AudioClipType::BGM_InGame);
    manager.SetMusicStatus(false);
    manager.PlayMusic(AudioClipType::SE_Clear);
    EXPECT_EQ(manager.AS_MUSIC->clip->name(), "SE_Clear");
    EXPECT_EQ(audio.Calls(AudioCallKind::Play).back().volume, 0.0f);
    // The jingle is silent only because it uses the music channel. The sound channel keeps its
    // full volume with music off.
    EXPECT_FLOAT_EQ(manager.AS_SOUND->volume(), AudioManager::kSoundVolume);

    manager.PlaySound(AudioClipType::SE_Move);
    manager.PlaySound(AudioClipType::SE_Move);
    EXPECT_EQ(audio.Count(AudioCallKind::PlayOneShot), 2);  // effects overlap
}

// Two entries share SE_Enter, and the lookup must give the earlier one, so the order of the list
// matters. A type without an entry gives null, not a failure.
TEST_F(AudioManagerTest, FirstEntryOfATypeWins) {
    Engine::Object& object = world.CreateObject("Audio");
    world.Build([&] {
        AudioManager& manager = object.AddComponent<AudioManager>();
        manager.listAudioStruct = {{AudioClipType::SE_Enter, Engine::AudioClip::Create("first", 10, 1, 100)},
                                   {AudioClipType::SE_Enter, Engine::AudioClip::Create("second", 10, 1, 100)}};
    });
    EXPECT_EQ(AudioManager::instance()->GetAudioClip(AudioClipType::SE_Enter)->name(), "first");
    EXPECT_EQ(AudioManager::instance()->GetAudioClip(AudioClipType::SE_Coin), nullptr);
}

// The switch is changed before Build because Start reads it during Build's frame. Music keeps its
// 0.2, which shows that the two switches are applied separately.
TEST_F(AudioManagerTest, StartAppliesTheSavedSwitches) {
    GameManager::dataSave.isSoundOn = false;
    AudioManager& manager = Build();
    EXPECT_EQ(manager.AS_SOUND->volume(), 0.0f);
    EXPECT_FLOAT_EQ(manager.AS_MUSIC->volume(), 0.2f);
}

// Each switch is inverted on its own, and neither copies the other. With sound off and music on,
// one press gives sound on and music off, so switches that differ before the press still differ
// after it. The icon follows the music value.
TEST_F(AudioManagerTest, SoundButtonFlipsMusicThenSoundAndShowsMusic) {
    Engine::Image& icon = AddSoundButton();
    AudioManager& manager = Build();
    struct Case {
        bool soundOn, musicOn;
        bool soundAfter, musicAfter;
    };
    for (const Case c :
         {Case{true, true, false, false}, Case{false, true, true, false}, Case{false, false, true, true}}) {
        // The starting values are written straight into the record, so each case is independent of
        // what the previous press left behind.
        GameManager::dataSave.isSoundOn = c.soundOn;
        GameManager::dataSave.isMusicOn = c.musicOn;
        manager.ChangeSoundAndMusicStatus();
        EXPECT_EQ(GameManager::dataSave.isSoundOn, c.soundAfter);
        EXPECT_EQ(GameManager::dataSave.isMusicOn, c.musicAfter);
        EXPECT_EQ(icon.sprite, c.musicAfter ? manager.sprMusicOn : manager.sprMusicOff);
    }
    // The last case leaves both switches on. The icon then equals both the music-on and the
    // sound-on sprite, so the two fields must hold the same picture.
    EXPECT_EQ(manager.GetSoundStatus(), manager.sprSoundOn);
    EXPECT_EQ(icon.sprite, manager.sprSoundOn);
}

TEST_F(AudioManagerTest, PlaySoundTimeCutsAMonoSubClip) {
    AudioManager& manager = Build();
    // 100 mono samples at 10 per second make a clip of 10 seconds. The range from 2 to 5 lies
    // inside it, while the later one from 20 to 25 starts beyond its end.
    Engine::AudioClipPtr beep = Engine::AudioClip::Create("beep", 100, 1, 10);
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / 100;
    beep->SetData(ramp, 0);
    // The clip goes directly into the lookup table under SE_Jump, so the test knows its exact
    // length.
    manager.audioDic[AudioClipType::SE_Jump] = beep;

    manager.PlaySoundTime(AudioClipType::SE_Jump, 2.0f, 5.0f);
    const auto shots = audio.Calls(AudioCallKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "beep-sub");

    Engine::LogCapture capture;
    manager.PlaySoundTime(AudioClipType::SE_Jump, 20.0f, 25.0f);
    // The count is still the one from the first call: a range outside the clip plays nothing and
    // is reported in the log.
    EXPECT_EQ(audio.Count(AudioCallKind::PlayOneShot), 1);
    EXPECT_TRUE(capture.ContainsPart("no part of beep"));
}

TEST(SoundManagerTest, SwitchesLiveInTheFileBackedStore) {
    TestSupport::TempDir dir;
    Engine::FileBackedPrefs prefs(dir / "korvo.json");
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::korvoPrefs, &prefs)};
    EXPECT_TRUE(Korvo::SoundManager::GetSoundON());
    EXPECT_TRUE(Korvo::SoundManager::getMusicON());
    Korvo::SoundManager::SetSoundON(false);
    // The fallback is the opposite of the expected value, so a key that was never written would
    // fail the check. The music check below does the same with false.
    EXPECT_FALSE(prefs.GetBool("soundsON", true));
    EXPECT_EQ(Korvo::SoundManager::AdjustVolume(0.7f), 0.0f);
    Korvo::SoundManager::SetMusicON(false);
    Korvo::SoundManager::SetMusicON(true);
    EXPECT_TRUE(prefs.GetBool("musicON", false));
    // Turning music off and on leaves this at zero, because AdjustVolume follows the sound switch
    // alone.
    EXPECT_FLOAT_EQ(Korvo::SoundManager::AdjustVolume(0.7f), 0.0f);
    Korvo::SoundManager::SetSoundON(true);
    EXPECT_FLOAT_EQ(Korvo::SoundManager::AdjustVolume(0.7f), 0.7f);

    Engine::World world;
    Engine::AudioSource& source = world.CreateObject("s").AddComponent<Engine::AudioSource>();
    Korvo::SoundManager::SetMusicON(false);
    // The same source is used twice: music is off, so it is muted, then sound is on, so its volume
    // returns to 1. A null source is accepted.
    Korvo::SoundManager::AdjustMusic(&source);
    EXPECT_EQ(source.volume(), 0.0f);
    Korvo::SoundManager::AdjustSound(&source);
    EXPECT_EQ(source.volume(), 1.0f);
    Korvo::SoundManager::AdjustSound(nullptr);
}

TEST(PreventDeviceFromSleepTest, KeepsTheScreenOn) {
    TestSupport::TempDir dir;
    Engine::Application app(dir.path());
    // The application must be installed before the component is added, since the component reaches
    // it through the services.
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::application, &app)};
    Engine::World world;
    world.CreateObject("Awake").AddComponent<Game::PreventDeviceFromSleep>();
    EXPECT_TRUE(app.screenNeverSleeps());
}

}  // namespace
