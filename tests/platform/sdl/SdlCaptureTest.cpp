// The microphone through SDL's capture, played from a file by the disk driver: the frame reads
// the file's samples as they were written, and a microphone that does not open says so once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/sdl/SdlCapture.h"

namespace {

// Sets an environment variable for one test and takes it away after it.
class CaptureEnv {
 public:
  CaptureEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~CaptureEnv() { unsetenv(name_); }
  CaptureEnv(const CaptureEnv&) = delete;
  CaptureEnv& operator=(const CaptureEnv&) = delete;

 private:
  const char* name_;
};

std::filesystem::path CaptureFile(const char* what) {
  return std::filesystem::temp_directory_path() / (std::string(what) + "-" + std::to_string(::getpid()) + ".raw");
}

}  // namespace

TEST(SdlCapture, TheFrameReadsWhatTheDiskDriverPlaysIn) {
  const auto file = CaptureFile("sdl_capture_in");
  std::vector<float> written(6000);  // under the half second of backlog a read keeps
  for (std::size_t i = 0; i < written.size(); ++i)
    written[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);  // SDL_AUDIO_F32SYS is little-endian here
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(written.data()),
             static_cast<std::streamsize>(written.size() * sizeof(float)));
  CaptureEnv driver("SDL_AUDIODRIVER", "disk"), in("SDL_DISKAUDIOFILEIN", file.string()),
      out("SDL_DISKAUDIOFILE", "/dev/null");
  engine::LogCapture log;
  sdl::SdlCapture mic;
  ASSERT_TRUE(mic.Open(16000));
  EXPECT_TRUE(mic.IsOpen());
  EXPECT_EQ(mic.Rate(), 16000);
  EXPECT_TRUE(log.Contains("microphone: opened")) << "names the device and format";
  std::vector<float> heard;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (heard.size() < written.size() && std::chrono::steady_clock::now() < until) {
    mic.Read(heard);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(heard.size(), written.size());
  for (std::size_t i = 0; i < written.size(); i += 97) ASSERT_EQ(heard[i], written[i]) << "sample " << i;
  mic.Close();
  EXPECT_FALSE(mic.IsOpen());
  std::vector<float> after;
  mic.Read(after);
  EXPECT_TRUE(after.empty());
  std::filesystem::remove(file);
}

TEST(SdlCapture, AMicrophoneThatDoesNotOpenIsLoggedOnceAndStaysClosed) {
  CaptureEnv driver("SDL_AUDIODRIVER", "disk"), in("SDL_DISKAUDIOFILEIN", CaptureFile("sdl_capture_missing").string()),
      out("SDL_DISKAUDIOFILE", "/dev/null");
  engine::LogCapture log;
  sdl::SdlCapture mic;
  EXPECT_FALSE(mic.Open(16000));
  EXPECT_FALSE(mic.Open(16000));
  EXPECT_FALSE(mic.IsOpen());
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains("microphone: not available"));
  std::vector<float> heard;
  mic.Read(heard);
  EXPECT_TRUE(heard.empty());
}
