// The SDL_mixer output: what it plays reaches the disk driver's file at the clip's level, and
// an audio driver that cannot open falls back to the dummy driver with a warning.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/sdl/SdlAudioDevice.h"

using namespace engine;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(LIGHTER_GENERATED_DIR) / "sound";

// Sets environment variables for one test and puts them back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

}  // namespace

TEST(SdlAudioDevice, WhatIsPlayedReachesTheDiskDriversFileAtTheClipsLevel) {
  // One file per process: two test runs side by side must not write into each other's.
  const auto capture =
      std::filesystem::temp_directory_path() / ("sdl_audio_capture-" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(capture);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", capture.string());
  {
    auto device = sdl::SdlAudioDevice::Open();
    auto* sdlDevice = dynamic_cast<sdl::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdlDevice, nullptr);
    EXPECT_STREQ(sdlDevice->DriverName(), "disk");
    const auto clip = device->LoadClip(kSounds / "open.wav", "open");
    ASSERT_NE(clip, nullptr);
    const VoiceId voice = device->CreateVoice(clip);
    device->Play(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    for (int i = 0; i < 300 && device->IsPlaying(voice); ++i) SDL_Delay(10);
    EXPECT_FALSE(device->IsPlaying(voice)) << "ran past the clip's length";
    EXPECT_EQ(device->Position(voice), 0.0);
  }
  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44100u * 4 / 2) << "less than half a second was written";
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, &bytes[i], 2);
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_NEAR(20 * std::log10(peak / 32768.0), -3.0, 1.0);
  std::filesystem::remove(capture);
}

TEST(SdlAudioDevice, ADriverThatCannotOpenFallsBackToTheDummyDriverWithAWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  auto device = sdl::SdlAudioDevice::Open();
  auto* sdlDevice = dynamic_cast<sdl::SdlAudioDevice*>(device.get());
  ASSERT_NE(sdlDevice, nullptr);
  EXPECT_STREQ(sdlDevice->DriverName(), "dummy");
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Texts(LogLevel::Warning)[0].starts_with("no sound device ("));
  // A missing file is an error and no clip, not a crash.
  EXPECT_EQ(device->LoadClip(kSounds / "absent.wav", "absent"), nullptr);
  EXPECT_FALSE(device->IsPlaying(device->CreateVoice(nullptr)));
}

TEST(SoundOutputLikely, NeedsAPcmNodeOrASoundServer) {
  const auto root = std::filesystem::temp_directory_path() / ("sound_probe_" + std::to_string(getpid()));
  const auto snd = root / "snd", run = root / "run";
  std::filesystem::create_directories(snd);
  std::filesystem::create_directories(run);
  std::ofstream(snd / "controlC0").put('x');  // a card's control node alone plays nothing
  EXPECT_FALSE(sdl::SoundOutputLikely(snd, run, false));
  EXPECT_FALSE(sdl::SoundOutputLikely(root / "absent", "", false));
  EXPECT_TRUE(sdl::SoundOutputLikely(root / "absent", "", true));  // PULSE_SERVER names one

  std::ofstream(run / "pipewire-0").put('x');
  EXPECT_TRUE(sdl::SoundOutputLikely(snd, run, false));
  std::filesystem::remove(run / "pipewire-0");
  std::filesystem::create_directories(run / "pulse");
  std::ofstream(run / "pulse" / "native").put('x');
  EXPECT_TRUE(sdl::SoundOutputLikely(snd, run, false));
  std::filesystem::remove_all(run);

  std::ofstream(snd / "pcmC0D0p").put('x');
  EXPECT_TRUE(sdl::SoundOutputLikely(snd, "", false));
  std::filesystem::remove_all(root);
}

TEST(SdlAudioDevice, RestsWhileNothingSoundsAndThePlayAfterARestReachesTheFileWhole) {
  const auto capture =
      std::filesystem::temp_directory_path() / ("sdl_audio_rest-" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(capture);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", capture.string());
  std::shared_ptr<const AudioClip> clip;
  {
    auto device = sdl::SdlAudioDevice::Open();
    auto* sdlDevice = dynamic_cast<sdl::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdlDevice, nullptr);
    EXPECT_FALSE(sdlDevice->Mixing()) << "mixing before anything played";
    clip = device->LoadClip(kSounds / "open.wav", "open");
    ASSERT_NE(clip, nullptr);
    const VoiceId voice = device->CreateVoice(clip);
    for (int play = 0; play < 2; ++play) {
      device->Play(voice);
      EXPECT_TRUE(sdlDevice->Mixing());
      for (int i = 0; i < 300 && device->IsPlaying(voice); ++i) SDL_Delay(10);
      SDL_Delay(50);
      EXPECT_FALSE(sdlDevice->Mixing()) << "still mixing after play " << play;
      device->Play(voice);
      device->Pause(voice);
      EXPECT_FALSE(sdlDevice->Mixing()) << "mixing for a paused voice";
      device->Stop(voice);
      SDL_Delay(100);  // a rest of silence between the two
    }
  }
  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // Two bursts, each as loud as the clip and as long, whatever silence lies around them.
  std::vector<std::pair<std::size_t, std::size_t>> bursts;
  const std::size_t gap = 44100 * 2 / 20;  // 50 ms of zeros ends a burst
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (bursts.empty() || i - bursts.back().second > gap) bursts.push_back({i, i});
    bursts.back().second = i;
  }
  ASSERT_EQ(bursts.size(), 2u);
  const double clipSamples = clip->LengthSeconds() * 44100 * 2;
  for (const auto& [first, last] : bursts) {
    EXPECT_NEAR(static_cast<double>(last - first), clipSamples, clipSamples * 0.05) << "a part of the clip is lost";
    int peak = 0;
    for (std::size_t i = first; i <= last; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    EXPECT_NEAR(20 * std::log10(peak / 32768.0), -3.0, 1.0);
  }
  std::filesystem::remove(capture);
}

namespace {

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  for (int i = 0; i < ms / 5 && !done(); ++i) SDL_Delay(5);
  return done();
}

}  // namespace

TEST(SdlAudioDevice, ClosesAfterARestAndThePlayThatReopensItIsWhole) {
  const auto capture =
      std::filesystem::temp_directory_path() / ("sdl_audio_reopen-" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(capture);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", capture.string());
  std::shared_ptr<const AudioClip> clip;
  {
    auto device = sdl::SdlAudioDevice::Open(std::chrono::milliseconds(100));
    auto* sdlDevice = dynamic_cast<sdl::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdlDevice, nullptr);
    clip = device->LoadClip(kSounds / "open.wav", "open");
    ASSERT_NE(clip, nullptr);
    const VoiceId voice = device->CreateVoice(clip);
    EXPECT_TRUE(WaitFor([&] { return sdlDevice->Resting(); }, 2000)) << "never rested with nothing to play";

    // Every call is safe on the closed mixer, and none of them opens it.
    const VoiceId other = device->CreateVoice(clip);
    device->SetVolume(other, 0.5f);
    device->SetMute(other, true);
    device->SetLoop(other, true);
    device->Pause(other);
    device->Resume(other);
    device->Stop(other);
    EXPECT_FALSE(device->IsPlaying(other));
    EXPECT_EQ(device->Position(other), 0.0);
    device->DestroyVoice(other);
    EXPECT_TRUE(sdlDevice->Resting());
    EXPECT_FALSE(sdlDevice->Mixing());

    // A paused voice keeps its place, so the mixer does not rest under it.
    device->Play(voice);
    EXPECT_FALSE(sdlDevice->Resting());
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Pause(voice);
    SDL_Delay(300);
    EXPECT_FALSE(sdlDevice->Resting()) << "rested under a paused voice";
    device->Stop(voice);
    EXPECT_TRUE(WaitFor([&] { return sdlDevice->Resting(); }, 2000));

    // The play after the rest, heard whole.
    device->Play(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_TRUE(WaitFor([&] { return !device->IsPlaying(voice); }, 3000)) << "ran past the clip's length";
    EXPECT_TRUE(WaitFor([&] { return sdlDevice->Resting(); }, 2000));
  }
  const std::vector<std::int16_t> samples = ReadSamples(capture);
  // The paused play's start, then the whole play after the rest; the last burst is that one.
  std::vector<std::pair<std::size_t, std::size_t>> bursts;
  const std::size_t gap = 44100 * 2 / 20;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (bursts.empty() || i - bursts.back().second > gap) bursts.push_back({i, i});
    bursts.back().second = i;
  }
  ASSERT_FALSE(bursts.empty());
  const auto [first, last] = bursts.back();
  const double clipSamples = clip->LengthSeconds() * 44100 * 2;
  EXPECT_NEAR(static_cast<double>(last - first), clipSamples, clipSamples * 0.05) << "a part of the clip is lost";
  int peak = 0;
  for (std::size_t i = first; i <= last; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  EXPECT_NEAR(20 * std::log10(peak / 32768.0), -3.0, 1.0);
  std::filesystem::remove(capture);
}

// Plays land just before, on and after the moment the mixer closes; each must sound or be
// cleanly refused, never crash or race (run under the thread sanitizer).
TEST(SdlAudioDevice, PlaysRacingTheRestAreSafe) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto device = sdl::SdlAudioDevice::Open(std::chrono::milliseconds(3));
  auto* sdlDevice = dynamic_cast<sdl::SdlAudioDevice*>(device.get());
  ASSERT_NE(sdlDevice, nullptr);
  const auto clip = device->LoadClip(kSounds / "open.wav", "open");
  ASSERT_NE(clip, nullptr);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 3; ++i) voices.push_back(device->CreateVoice(clip));
  int rests = 0;
  for (int i = 0; i < 200; ++i) {
    const VoiceId v = voices[static_cast<std::size_t>(i) % voices.size()];
    device->Play(v);
    EXPECT_TRUE(device->IsPlaying(v)) << "play " << i;
    if (i % 3 == 0) device->SetVolume(v, 0.3f);
    device->Stop(v);
    SDL_Delay(static_cast<Uint32>(i % 7));
    rests += sdlDevice->Resting() ? 1 : 0;
  }
  EXPECT_GT(rests, 0) << "the rest never came between plays";
  for (VoiceId v : voices) device->DestroyVoice(v);
}

// A voice whose volume follows something every frame (a flame, a wheel) must not step at each
// buffer: a level held steady, turned down to a quarter and up again, reaches the file as the
// two levels joined by glides, never a jump.
TEST(SdlAudioDevice, AVolumeChangeGlidesAcrossABufferWithoutAStep) {
  const auto capture =
      std::filesystem::temp_directory_path() / ("sdl_audio_glide-" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(capture);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", capture.string());
  constexpr int kLevel = 16000;
  {
    auto device = sdl::SdlAudioDevice::Open();
    ASSERT_NE(dynamic_cast<sdl::SdlAudioDevice*>(device.get()), nullptr);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "steady";
    clip->samples = std::vector<std::int16_t>(44100, kLevel);
    const VoiceId voice = device->CreateVoice(clip);
    device->SetLoop(voice, true);
    device->Play(voice);
    SDL_Delay(120);
    device->SetVolume(voice, 0.25f);
    SDL_Delay(120);
    device->SetVolume(voice, 1);
    SDL_Delay(120);
    device->Stop(voice);
    SDL_Delay(30);
  }
  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int> left;  // one channel of the interleaved pair
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    std::int16_t s;
    std::memcpy(&s, &bytes[i], 2);
    left.push_back(s);
  }
  const auto first = std::find_if(left.begin(), left.end(), [](int s) { return s != 0; });
  const auto last = std::find_if(left.rbegin(), left.rend(), [](int s) { return s != 0; }).base();
  ASSERT_LT(std::distance(first, last), static_cast<std::ptrdiff_t>(left.size())) << "nothing was heard";
  ASSERT_GT(std::distance(first, last), 44100 / 5);
  // Inside the sound (its start and its stop are the clip's own edges).
  int biggestStep = 0, quietest = kLevel, loudest = 0;
  for (auto it = first + 1; it + 1 < last; ++it) {
    biggestStep = std::max(biggestStep, std::abs(*it - *(it - 1)));
    quietest = std::min(quietest, *it);
    loudest = std::max(loudest, *it);
  }
  EXPECT_NEAR(quietest, kLevel / 4, 40) << "turned down";
  EXPECT_NEAR(loudest, kLevel, 40);
  EXPECT_LT(biggestStep, 100) << "a 12000 step glided over a 512-frame buffer moves about 24 a frame";
  std::filesystem::remove(capture);
}
