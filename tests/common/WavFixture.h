// Builds WAV files in memory, field by field, for the reader's and the loaders' tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wavfixture {

using Bytes = std::vector<std::uint8_t>;

inline void Put(Bytes& b, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Byte by byte: a range insert here trips a false -Wstringop-overflow in GCC 12 at -O2.
inline void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct WavSpec {
  std::uint16_t encoding = 1, channels = 1, bits = 16;
  std::uint32_t rate = 44100;
  std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 5};
  bool extraChunk = false;  // an odd-sized chunk before the data, padded
};

inline Bytes MakeWav(const WavSpec& w) {
  Bytes body;
  PutTag(body, "WAVE");
  PutTag(body, "fmt ");
  Put(body, 16, 4);
  Put(body, w.encoding, 2);
  Put(body, w.channels, 2);
  Put(body, w.rate, 4);
  Put(body, w.rate * w.channels * w.bits / 8, 4);
  Put(body, w.channels * w.bits / 8u, 2);
  Put(body, w.bits, 2);
  if (w.extraChunk) {
    PutTag(body, "LIST");
    Put(body, 3, 4);
    body.insert(body.end(), {'a', 'b', 'c', 0});
  }
  PutTag(body, "data");
  Put(body, static_cast<std::uint32_t>(w.samples.size() * 2), 4);
  for (std::int16_t s : w.samples) Put(body, static_cast<std::uint16_t>(s), 2);
  Bytes file;
  PutTag(file, "RIFF");
  Put(file, static_cast<std::uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavfixture
