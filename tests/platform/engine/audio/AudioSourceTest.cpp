// Audio sources on the headless device: clip length timed on stepped real time, restarts,
// loops, pauses, settings handed to the device, and missing clips that play silence.
#include <gtest/gtest.h>

#include <memory>

#include "common/WavFixture.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

using namespace engine;
using namespace wavfixture;

namespace {

// The samples are all zero, since these tests look at timing and state and not at sound. The count
// is seconds times the clip's own sample rate, rounded down by the cast.
std::shared_ptr<const AudioClip> ClipOf(const char* name, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = std::vector<std::int16_t>(static_cast<std::size_t>(seconds * clip->sampleRate));
  return clip;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The body runs after all member initialisers, so the world and its device are ready here. The
  // device's initialiser asks the world for its audio output, so the world must stay declared
  // before it.
  AudioSourceTest() {
    source = &world.CreateObject("tick").AddComponent<AudioSource>();
    source->SetClip(ClipOf("tick", 0.3));
  }
  // Takes an absolute time, not a duration, and steps by 5 ms as long as the next step does not
  // pass it: from zero, 0.29 takes 58 steps. The 1e-9 absorbs rounding that could otherwise lose
  // the last step.
  void StepTo(double realtime) {
    while (world.GetClock().realtime + 0.005 <= realtime + 1e-9) world.Step(0.005f);
  }

  World world;
  // The world's own silent device, on its clock.
  std::shared_ptr<HeadlessAudioDevice> device =
      std::dynamic_pointer_cast<HeadlessAudioDevice>(world.Service<AudioOutput>().GetAudioDevice());
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOfRealTimeEvenWhenTheGameIsFrozen) {
  // Stops game time altogether, so only a source timed on real time can advance and end.
  world.GetClock().timeScale = 0;
  source->Play();
  StepTo(0.29);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.29, 1e-6);
  StepTo(0.31);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningAndIsRecordedEachTime) {
  source->Play();
  StepTo(0.2);
  source->Play();
  StepTo(0.45);
  // Without the restart the 0.3 s clip would have ended at 0.3, well before this check at 0.45.
  EXPECT_TRUE(source->IsPlaying()) << "0.25 s into the second start";
  EXPECT_NEAR(source->Time(), 0.25, 1e-6);
  ASSERT_EQ(device->History().size(), 2u);
  EXPECT_EQ(device->History()[1].clip, "tick");
  EXPECT_NEAR(device->History()[1].time, 0.2, 1e-6);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnPastItsLength) {
  source->SetLoop(true);
  source->Play();
  StepTo(1.0);
  EXPECT_TRUE(source->IsPlaying());
  // Three whole rounds of 0.3 s take 0.9 s, which leaves 0.1 s into the fourth.
  EXPECT_NEAR(source->Time(), 0.1, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipsClockUntilUnPause) {
  source->Play();
  StepTo(0.1);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  StepTo(5.0);
  EXPECT_NEAR(source->Time(), 0.1, 1e-6);
  source->UnPause();
  // The clip resumes at 5.0 with 0.1 s played and 0.2 s left, so it ends at 5.2; the checks stand
  // 10 ms on either side.
  StepTo(5.19);
  EXPECT_TRUE(source->IsPlaying());
  StepTo(5.21);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, UnPauseDoesNotStartAStoppedSource) {
  source->UnPause();
  EXPECT_FALSE(source->IsPlaying());
  // The second half covers a source that has played: Stop() must not leave a paused state behind
  // for UnPause() to resume.
  source->Play();
  source->Stop();
  source->UnPause();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndLoopReachTheDeviceBeforeAndAfterTheClip) {
  auto& other = world.CreateObject("other").AddComponent<AudioSource>();
  other.SetVolume(1.7f);  // clamped
  other.SetMute(true);
  other.SetLoop(true);
  // The clip comes last on purpose: volume, mute and loop were set while the source had none, and
  // the voice must still show them.
  other.SetClip(ClipOf("other", 0.1));
  const auto* state = device->State(other.Voice());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->volume, 1.f);
  EXPECT_TRUE(state->mute);
  EXPECT_TRUE(state->loop);

  other.SetVolume(0.25f);
  other.SetMute(false);
  other.Play();
  EXPECT_EQ(device->History().back().volume, 0.25f);
  EXPECT_FALSE(device->History().back().mute);
  // Muted is silent, not stopped.
  other.SetMute(true);
  EXPECT_TRUE(other.IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndDestroyingReleasesTheVoice) {
  source->Play();
  source->Owner().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  // Counted after the deactivation, so the drop by one below comes from destroying the object and
  // not from stopping it.
  const std::size_t voices = device->VoiceCount();
  world.Destroy(source->Owner());
  world.Step(0.016f);
  EXPECT_EQ(device->VoiceCount(), voices - 1);
}

TEST(AudioOutput, LoadsClipsByResourcePathAndAMissingOneLogsAndPlaysSilence) {
  const auto root = std::filesystem::temp_directory_path() / "audio_output_test";
  std::filesystem::create_directories(root / "sound");
  WavSpec tenth;  // 0.1 s of silence
  // 4410 samples at 44100 a second make 0.1 s.
  tenth.samples.assign(4410, 0);
  WriteFile(root / "sound" / "tap.wav", MakeWav(tenth));
  World world(Platform{.assetRoots = {root}});
  auto& output = world.Service<AudioOutput>();

  const auto tap = output.LoadClip("sound/tap");
  EXPECT_EQ(tap->name, "tap");
  EXPECT_NEAR(tap->LengthSeconds(), 0.1, 1e-9);

  LogCapture log;
  // A missing file still gives a clip that can be used, named after the last part of its path, so
  // callers need no null check.
  const auto missing = output.LoadClip("sound/nothing");
  EXPECT_TRUE(log.Has(LogLevel::Error, "sound clip not found, playing silence: sound/nothing"));
  EXPECT_EQ(missing->name, "nothing");
  auto& source = world.CreateObject("nothing").AddComponent<AudioSource>();
  source.SetClip(missing);
  source.Play();
  world.Step(0.016f);
  // One step of 16 ms is enough to end the silent clip, so code waiting for the sound to finish
  // does not hang.
  EXPECT_FALSE(source.IsPlaying());
  std::filesystem::remove_all(root);
}

}  // namespace
