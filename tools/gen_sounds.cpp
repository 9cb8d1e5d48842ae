// Synthesises the app's sound clips at build time (see sound/SoundSynth.h); run as
// `gen_sounds <output folder>`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sound/SoundSynth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sounds <output folder>\n");
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const synth::ClipRecipe& clip : synth::Clips()) {
    const auto file = dir / (std::string(clip.name) + ".wav");
    if (!synth::WriteWav(file, clip.make())) {
      std::fprintf(stderr, "gen_sounds: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
