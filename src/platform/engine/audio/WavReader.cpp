// A small, strict RIFF/WAVE reader: walks the chunks with bounds checked against the buffer.
#include "platform/engine/audio/WavReader.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/core/Log.h"

namespace engine {
namespace {

// Little-endian: bytes 44 AC 00 00 give 0xAC44, which is 44100. The casts come before the shifts
// so that a high top byte does not overflow a signed int. Callers make sure four bytes are there.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// The array of five is four characters and the terminator, which is not compared.
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  for (std::size_t i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

struct Format {
  std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0, byteRate = 0;
};

std::optional<AudioClip> Refuse(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<AudioClip> WavReader::Parse(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
    return Refuse(error, "not a RIFF/WAVE file");
  // Chunks past the declared RIFF size are not ours; a declared size past the end is a cut file.
  const std::uint64_t riffEnd = std::uint64_t{Read32(bytes, 4)} + 8;
  // The sum is made in 64 bits, so a declared size near the 32-bit limit cannot wrap round and
  // pass this test.
  if (riffEnd > bytes.size()) return Refuse(error, "truncated file");
  // From here on end is within the buffer, so checks against it also guard the reads.
  const std::size_t end = static_cast<std::size_t>(riffEnd);

  std::optional<Format> format;
  std::size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
  while (at + 8 <= end) {
    const std::uint64_t size = Read32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (body + size > end) return Refuse(error, "truncated chunk");
    if (Tag(bytes, at, "fmt ")) {
      // The fields read below take 16 bytes; a longer chunk is accepted and its extra bytes are
      // skipped by the step at the loop's end.
      if (size < 16) return Refuse(error, "format chunk too short");
      Format f;
      f.tag = Read16(bytes, body);
      f.channels = Read16(bytes, body + 2);
      f.rate = Read32(bytes, body + 4);
      f.byteRate = Read32(bytes, body + 8);
      f.blockAlign = Read16(bytes, body + 12);
      f.bits = Read16(bytes, body + 14);
      if (f.tag != 1) return Refuse(error, "unsupported encoding " + std::to_string(f.tag) + " (PCM only)");
      if (f.bits != 16) return Refuse(error, "unsupported sample size " + std::to_string(f.bits) + " bits");
      if (f.channels != 1 && f.channels != 2)
        return Refuse(error, "unsupported channel count " + std::to_string(f.channels));
      if (f.rate < 1000 || f.rate > 384000) return Refuse(error, "bad sample rate " + std::to_string(f.rate));
      // For 44100 Hz stereo the frame is 4 bytes and the byte rate 176400. Passing this also means
      // blockAlign is 2 or 4, so the remainder taken for the data chunk never divides by zero.
      if (f.blockAlign != f.channels * 2 || f.byteRate != f.rate * f.blockAlign)
        return Refuse(error, "inconsistent format chunk");
      format = f;
    } else if (Tag(bytes, at, "data")) {
      if (!format) return Refuse(error, "data before the format chunk");
      if (size % format->blockAlign != 0) return Refuse(error, "data ends inside a frame");
      AudioClip clip;
      clip.name = std::move(name);
      clip.sampleRate = static_cast<int>(format->rate);
      clip.channels = format->channels;
      std::vector<std::int16_t> samples(static_cast<std::size_t>(size / 2));
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(Read16(bytes, body + 2 * i));
      clip.samples = std::move(samples);
      // The first data chunk ends the parse; whatever follows it is not looked at.
      return clip;
    }
    // A 5-byte chunk at 12 has its body at 20, so the next header is at 26. If the last chunk
    // lacks its pad byte, at merely passes end and the loop stops.
    at = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return Refuse(error, format ? "no data chunk" : "no format chunk");
}

std::optional<AudioClip> WavReader::Load(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("sound file not readable: " + file.string());
    return std::nullopt;
  }
  // The extra parentheses keep this from being read as a function declaration. An empty file gives
  // an empty vector, which Parse refuses.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto clip = Parse(bytes, std::move(name), &error);
  if (!clip) Log::Error("sound file refused: " + file.string() + ": " + error);
  return clip;
}

}  // namespace engine
