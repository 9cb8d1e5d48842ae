// The WAV reader: good mono and stereo files, and files cut short, with bogus headers or in
// formats we do not play, each refused with its reason; loading logs the refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/WavFixture.h"
#include "platform/engine/audio/WavReader.h"
#include "platform/engine/core/Log.h"

using namespace engine;
using namespace wavfixture;

namespace {

// Returns the reason so that cases can compare it. The expectation in here does not stop the test,
// so a file accepted by mistake is reported and the remaining cases still run.
std::string RefusalOf(const Bytes& bytes) {
  std::string error;
  EXPECT_FALSE(WavReader::Parse(bytes, "x", &error).has_value());
  return error;
}

}  // namespace

TEST(WavReader, ReadsMonoSamplesExactlyAndSkipsOtherChunks) {
  WavSpec spec;
  spec.extraChunk = true;
  auto clip = WavReader::Parse(MakeWav(spec), "click");
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->name, "click");
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_FALSE(clip->IsFloat());
  EXPECT_EQ(std::get<std::vector<std::int16_t>>(clip->samples), spec.samples);
}

TEST(WavReader, StereoLengthCountsFramesNotSamples) {
  WavSpec spec;
  spec.channels = 2;
  spec.rate = 8000;
  // This makes 4000 samples, or 2000 frames of two channels, and 2000 / 8000 is 0.25 s. Counting
  // samples as frames would give half a second.
  spec.samples.assign(8000 * 2 / 4, 7);  // a quarter second of stereo
  auto clip = WavReader::Parse(MakeWav(spec), "s");
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->Frames(), 2000u);
  EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.25);
}

// Tries every length from zero to one byte short of the whole, so each boundary inside the headers
// and the data is hit.
TEST(WavReader, RefusesEveryCutOfAGoodFile) {
  const Bytes good = MakeWav({});
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(WavReader::Parse(cut, "x").has_value()) << "cut at " << n;
  }
}

TEST(WavReader, RefusesBogusHeadersAndFormatsItDoesNotPlay) {
  // Changes one field of a good default file, so each refusal can have only that field as its
  // cause.
  const auto with = [](auto change) {
    WavSpec spec;
    change(spec);
    return MakeWav(spec);
  };
  Bytes notRiff = MakeWav({});
  notRiff[0] = 'X';
  Bytes notWave = MakeWav({});
  notWave[8] = 'A';
  Bytes hugeChunk = MakeWav({});
  // Bytes 16 to 19 hold the format chunk's size, lowest byte first, so this claims 0x7fffffff
  // bytes, far beyond the end of the file.
  hugeChunk[16] = 0xff, hugeChunk[17] = 0xff, hugeChunk[18] = 0xff, hugeChunk[19] = 0x7f;
  Bytes riffTooLong = MakeWav({});
  // Byte 4 is the low byte of the RIFF size, which now promises 10 bytes more than there are.
  riffTooLong[4] += 10;
  Bytes oddData = MakeWav({});
  oddData[40] -= 1;  // data size no longer a whole frame
  Bytes noData = MakeWav({});
  // 36 bytes are the 12 of the RIFF header, the 8 of the format chunk's header and its 16 of
  // content.
  noData.resize(36);  // header and format chunk only
  // The RIFF size leaves out its first 8 bytes, so 36 - 8 = 28. Left at the old size, the file
  // would be refused as truncated before the missing data chunk was noticed.
  noData[4] = 28, noData[5] = noData[6] = noData[7] = 0;

  const std::vector<std::pair<Bytes, std::string>> cases = {
      {notRiff, "not a RIFF/WAVE file"},
      {notWave, "not a RIFF/WAVE file"},
      {Bytes(4, 0), "not a RIFF/WAVE file"},
      {hugeChunk, "truncated chunk"},
      {riffTooLong, "truncated file"},
      {oddData, "data ends inside a frame"},
      {noData, "no data chunk"},
      {with([](WavSpec& s) { s.encoding = 3; }), "unsupported encoding 3 (PCM only)"},
      {with([](WavSpec& s) { s.bits = 8; }), "unsupported sample size 8 bits"},
      {with([](WavSpec& s) { s.bits = 24; }), "unsupported sample size 24 bits"},
      {with([](WavSpec& s) { s.channels = 0; }), "unsupported channel count 0"},
      {with([](WavSpec& s) { s.channels = 6; }), "unsupported channel count 6"},
      {with([](WavSpec& s) { s.rate = 0; }), "bad sample rate 0"},
  };
  for (const auto& [bytes, reason] : cases) EXPECT_EQ(RefusalOf(bytes), reason);
}

TEST(WavReader, LoadLogsTheFileAndTheReason) {
  const auto dir = std::filesystem::temp_directory_path() / "wav_reader_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "bad.wav";
  // These 12 bytes have the right first tag and are just long enough for a RIFF header, but "ense"
  // stands where "WAVE" belongs. The temporary stream closes with the statement, so the bytes are
  // on disk before the load.
  std::ofstream(file, std::ios::binary) << "RIFFnonsense";
  LogCapture log;
  EXPECT_FALSE(WavReader::Load(file, "bad").has_value());
  EXPECT_TRUE(log.Has(LogLevel::Error, "sound file refused: " + file.string() + ": not a RIFF/WAVE file"));
  // An absent file gets a message of its own, which tells a missing sound from a damaged one.
  EXPECT_FALSE(WavReader::Load(dir / "absent.wav", "absent").has_value());
  EXPECT_TRUE(log.Has(LogLevel::Error, "sound file not readable: " + (dir / "absent.wav").string()));
  std::filesystem::remove_all(dir);
}
