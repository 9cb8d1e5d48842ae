// The sound output opened late, over the headless device as the real one: nothing opens
// while a scene is built, voices made before the open reach the device with their settings,
// a Play before the open opens it at once, and without a device the fallback plays.
#include <gtest/gtest.h>

#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/host/DeferredAudioDevice.h"

namespace host {
namespace {

std::shared_ptr<const engine::AudioClip> Clip(std::string name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->samples = std::vector<std::int16_t>(44100, 0);  // one second
  return clip;
}

class DeferredAudioDeviceTest : public testing::Test {
 protected:
  DeferredAudioDevice device{[this] {
                               ++opens;
                               return real;
                             },
                             [this](const std::filesystem::path& file, std::string name) {
                               ++reads;
                               return file.extension() == ".wav" ? Clip(std::move(name)) : nullptr;
                             }};
  engine::Clock clock;
  std::shared_ptr<engine::HeadlessAudioDevice> real = std::make_shared<engine::HeadlessAudioDevice>(clock);
  int opens = 0;
  int reads = 0;
};

TEST_F(DeferredAudioDeviceTest, AVoiceMadeBeforeTheOpenReachesTheDeviceWithItsSettingsWhenItOpens) {
  const auto clip = device.LoadClip("sound/click.wav", "click");
  ASSERT_TRUE(clip);
  EXPECT_EQ(reads, 1);
  const engine::VoiceId click = device.CreateVoice(clip);
  device.SetVolume(click, 1.5f);  // clamped, as a device does
  device.SetMute(click, true);
  device.SetLoop(click, true);
  const engine::VoiceId gone = device.CreateVoice(Clip("gone"));
  device.DestroyVoice(gone);
  device.Stop(click);  // nothing to stop yet
  device.Pause(click);
  device.Resume(click);  // nor to resume: a stopped voice does not start
  EXPECT_FALSE(device.IsPlaying(click));
  EXPECT_EQ(device.Position(click), 0);
  EXPECT_EQ(opens, 0) << "building a scene opens nothing";

  device.Open();
  device.Open();
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(device.Device(), real);
  ASSERT_EQ(real->VoiceCount(), 1u) << "the destroyed voice never reached the device";
  device.Play(click);
  ASSERT_EQ(real->History().size(), 1u);
  EXPECT_EQ(real->History()[0].clip, "click");
  EXPECT_EQ(real->History()[0].volume, 1.f);
  EXPECT_TRUE(real->History()[0].mute);
  EXPECT_TRUE(device.IsPlaying(click));
  device.DestroyVoice(click);
  EXPECT_EQ(real->VoiceCount(), 0u);
  engine::LogCapture log;
  EXPECT_EQ(device.LoadClip("missing/other.wav", "other"), nullptr);
  EXPECT_EQ(reads, 1) << "once open, the device reads its clips itself";
}

TEST_F(DeferredAudioDeviceTest, APlayBeforeTheOpenOpensTheDeviceAtOnceSoTheSoundIsNotLost) {
  const engine::VoiceId click = device.CreateVoice(device.LoadClip("click.wav", "click"));
  device.Play(0);          // no voice of ours: opens nothing
  device.Play(click + 1);  // nor does one never made
  EXPECT_EQ(opens, 0);
  device.Play(click);
  EXPECT_EQ(opens, 1);
  ASSERT_EQ(real->History().size(), 1u);
  EXPECT_TRUE(device.IsPlaying(click));
  // Voices made after the open go straight to the device.
  const engine::VoiceId late = device.CreateVoice(Clip("late"));
  device.Play(late);
  EXPECT_EQ(real->History().back().clip, "late");
}

TEST_F(DeferredAudioDeviceTest, WithoutADeviceTheFallbackPlaysAndWithoutEitherNothingDoes) {
  real = nullptr;  // the opener gives none
  auto fallback = std::make_shared<engine::HeadlessAudioDevice>(clock);
  device.SetFallback(fallback);
  const engine::VoiceId click = device.CreateVoice(device.LoadClip("click.wav", "click"));
  device.Play(click);
  EXPECT_EQ(device.Device(), fallback);
  EXPECT_EQ(fallback->History().size(), 1u);

  DeferredAudioDevice silent{[] { return nullptr; }, {}};
  EXPECT_EQ(silent.LoadClip("click.wav", "click"), nullptr);
  const engine::VoiceId voice = silent.CreateVoice(Clip("click"));
  silent.SetVolume(voice, 0.5f);
  silent.Play(voice);
  EXPECT_TRUE(silent.IsOpen());
  EXPECT_FALSE(silent.IsPlaying(voice));
  EXPECT_EQ(silent.Position(voice), 0);
  silent.DestroyVoice(voice);
}

}  // namespace
}  // namespace host
