// The SDL-backed device services: screen sleep put back as it was found, and links handed
// to the desktop's opener exactly as given (a stand-in opener on PATH records them).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "common/TempDir.h"
#include "platform/sdl/SdlScreenSleep.h"
#include "platform/sdl/SdlUrlOpener.h"

namespace sdl {
namespace {

struct VideoUp {
  VideoUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  ~VideoUp() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST(SdlScreenSleep, FollowsTheAppAndPutsBackWhatItFoundWhenDestroyed) {
  VideoUp video;
  const bool atStart = SDL_IsScreenSaverEnabled() == SDL_TRUE;
  {
    SdlScreenSleep sleep;
    sleep.Allow(!atStart);
    EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, !atStart);
    EXPECT_EQ(sleep.Allowed(), !atStart);
    sleep.Allow(atStart);
    sleep.Allow(!atStart);
  }
  EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, atStart);
}

// Puts a stand-in `xdg-open` first on PATH that writes its one argument to a file.
class StandInOpener {
 public:
  StandInOpener() : dir_("url-opener") {
    const std::filesystem::path script = dir_.Path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.seen\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
  }
  ~StandInOpener() { setenv("PATH", oldPath_.c_str(), 1); }

  // What it was handed; empty if nothing came within a few seconds.
  std::string Seen() const {
    const std::filesystem::path seen = dir_.Path() / "xdg-open.seen";
    for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  engine::TempDir dir_;
  std::string oldPath_;
};

TEST(SdlUrlOpener, HandsTheLinkOverVerbatimWithNoShellInBetween) {
  StandInOpener opener;
  SdlUrlOpener urls;
  const std::string url = "https://example.test/p?q=$(touch%20x)&r=`id`;s|t'u\"v";
  EXPECT_TRUE(urls.Open(url));
  EXPECT_EQ(opener.Seen(), url);
}

}  // namespace
}  // namespace sdl
