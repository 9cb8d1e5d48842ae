// What the fuzz targets share: a scratch folder per process, removed at exit, and a check
// that stops the run with a message when a property the code promises does not hold.
// Leans on libFuzzer (an abort is its crash) and engine::Log, silenced for speed.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/engine/core/Log.h"

namespace fuzz {

// One per process: libFuzzer's -jobs and -fork run several processes side by side. Under
// $TMPDIR when set (scripts/fuzz points it at a folder it removes, as a crash skips atexit),
// else in memory where it can be: the targets write a file or a transaction per input, and a
// disk's syncs would make those the whole cost.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp && *tmp                       ? std::filesystem::path(tmp)
                                       : ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / "lighter-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Every line the code logs would go to stderr once per input; captures still see them.
inline void Quiet() { engine::Log::SetQuiet(true); }

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A broken promise is a finding like a crash: libFuzzer saves the input on abort.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
