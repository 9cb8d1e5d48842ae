// The app's command-line flags and their parser, beside main.cpp which reads them. Pure: no
// backend, no I/O, so the table of accepted and refused arguments is testable on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace options {

// How many lighter skins --skin may pick from; main.cpp checks it against the app's table.
inline constexpr int kSkinCount = 8;

struct AppOptions {
  std::string dataDir;    // empty: the platform's default data folder
  std::string cacheDir;   // empty: the platform's default cache folder
  std::string assetsDir;  // empty: the build tree's assets
  std::string lang;       // "en", "ru" or empty (the system's language)
  bool testMode = false;
  bool noLinks = false;    // links are logged, not handed to the desktop
  int frames = 0;          // 0: run until the window closes
  std::string screenshot;  // PNG of the last frame; empty: none
  std::string dump;        // the scene tree as JSON at exit; empty: none
  std::uint32_t seed = 1;
  std::string scene = "main";
  std::string script;  // input script to play; empty: none
  int monkey = 0;      // frames of random input with invariant checks; 0: none
  int skin = 0;        // the lighter's skin
  // How the ad stand-ins behave: "normal", "nofill", "slow", "offline" or "flaky".
  std::string ads = "normal";
  int windowWidth = 540;
  int windowHeight = 960;
  bool help = false;
};

struct ParseResult {
  std::optional<AppOptions> options;  // set when the arguments were all understood
  std::string error;                  // one line naming the flag and the fault, when not
};

// Parses argv[1..]; argv[0] is the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The --help text, one flag a line.
std::string UsageText(const std::string& program);

}  // namespace options
