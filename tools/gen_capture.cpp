// Writes a raw capture file for SDL's disk audio driver (32-bit float, little-endian, mono):
// what the app's microphone hears when run with SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILEIN.
//   gen_capture FILE RATE PART...
// Each PART is KIND:SECONDS[:DB], played one after another: silence, room, breath, speech,
// music; clap and tap take KIND[:DB] (their length is their own). Add +room:DB to lay steady
// room noise under everything. Example: gen_capture blow.raw 16000 +room:-60 silence:2 breath:0.8:-12
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "sound/MicSignals.h"

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

std::optional<double> Number(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || v != v) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gen_capture FILE RATE KIND:SECONDS[:DB]... (see the source's head)\n");
    return 2;
  }
  const std::optional<double> rateArg = Number(argv[2]);
  if (!rateArg || *rateArg < 8000 || *rateArg > 192000) {
    std::fprintf(stderr, "gen_capture: RATE must be 8000 to 192000 Hz, not '%s'\n", argv[2]);
    return 2;
  }
  const int rate = static_cast<int>(*rateArg);
  mic::Samples out;
  std::optional<double> roomDb;
  std::uint32_t seed = 11;
  for (int i = 3; i < argc; ++i) {
    const std::string part = argv[i];
    std::vector<std::string> f = Split(part[0] == '+' ? part.substr(1) : part, ':');
    std::vector<double> v;
    for (std::size_t k = 1; k < f.size(); ++k) {
      const std::optional<double> n = Number(f[k]);
      if (!n) {
        std::fprintf(stderr, "gen_capture: '%s' is not a number in '%s'\n", f[k].c_str(), part.c_str());
        return 2;
      }
      v.push_back(*n);
    }
    const std::string& kind = f[0];
    auto at = [&](std::size_t k, double fallback) { return k < v.size() ? v[k] : fallback; };
    ++seed;
    if (part[0] == '+' && kind == "room") {
      roomDb = at(0, -60);
    } else if (kind == "silence") {
      mic::Append(out, mic::Silence(rate, at(0, 1)));
    } else if (kind == "room") {
      mic::Append(out, mic::RoomNoise(rate, at(0, 1), at(1, -60), seed));
    } else if (kind == "breath") {
      mic::Append(out, mic::Breath(rate, at(0, 0.8), at(1, -12), seed));
    } else if (kind == "speech") {
      mic::Append(out, mic::Speech(rate, at(0, 2), at(1, -20), seed));
    } else if (kind == "music") {
      mic::Append(out, mic::Music(rate, at(0, 2), at(1, -18), seed));
    } else if (kind == "clap") {
      mic::Append(out, mic::Clap(rate, at(0, -10), seed));
    } else if (kind == "tap") {
      mic::Append(out, mic::Tap(rate, at(0, -14), seed));
    } else {
      std::fprintf(stderr, "gen_capture: unknown part '%s'\n", part.c_str());
      return 2;
    }
  }
  if (roomDb) {
    mic::Samples room = mic::RoomNoise(rate, static_cast<double>(out.size()) / rate, *roomDb, 7);
    mic::MixInto(out, room, 0, rate);
  }
  if (!mic::WriteRawF32(argv[1], out)) {
    std::fprintf(stderr, "gen_capture: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %.2f s at %d Hz, %.1f dB\n", argv[1], static_cast<double>(out.size()) / rate, rate,
              mic::LevelDb(out));
  return 0;
}
