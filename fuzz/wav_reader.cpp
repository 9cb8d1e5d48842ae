// Fuzzes the WAV reader with arbitrary bytes: it must refuse with a reason or give a clip of
// whole frames at a sane rate. Leans on engine::WavReader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "platform/engine/audio/WavReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = engine::WavReader::Parse(std::span<const std::uint8_t>(data, size), "fuzz", &error);
  if (!clip) {
    fuzz::Check(!error.empty(), "a refusal says why");
    return 0;
  }
  fuzz::Check(clip->channels == 1 || clip->channels == 2, "mono or stereo");
  fuzz::Check(clip->sampleRate >= 1000 && clip->sampleRate <= 384000, "a sane sample rate");
  fuzz::Check(clip->SampleCount() % static_cast<std::size_t>(clip->channels) == 0, "whole frames");
  fuzz::Check(clip->SampleCount() * 2 <= size, "no more samples than bytes");
  return 0;
}
