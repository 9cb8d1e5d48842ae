// The browser's device services as plain C++: each takes the page's numbers, or hands its
// request to a call that the page answers (set by WebServices.cpp, a recording lambda in the
// tests), so everything here but that thin glue runs natively.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Focus.h"
#include "platform/device/ScreenSleep.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/Vibration.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Signal.h"
#include "platform/engine/input/MotionSource.h"

namespace engine {
class World;
}

namespace web {

// A device-motion event's accelerationIncludingGravity (m/s², the device's own axes: x right,
// y up, z out of the screen, the ground's push upwards) as the app's reading in g along the
// axes of the screen as shown, so gravity points down: upright is (0, -1, 0). `screenAngle` is
// the screen's turn from the device's natural orientation in degrees (screen.orientation's
// angle: 90 with the device turned a quarter anticlockwise). None for an event without
// numbers (no sensor), or with numbers that are not finite; a shock past the range is clamped.
std::optional<engine::Vec3> MotionReading(double x, double y, double z, double screenAngle);

// The accelerometer: the last event's reading, none until the page has heard one.
class WebMotion : public engine::MotionSource {
 public:
  // One event from the page; one without usable numbers changes nothing.
  void Hear(double x, double y, double z, double screenAngle);
  std::optional<engine::Vec3> Reading() const override { return reading_; }

 private:
  std::optional<engine::Vec3> reading_;
};

// The language to report from navigator.languages (joined by ','), best first: the first the
// app has texts for in `known`, else the first one given, else navigator.language; empty when
// the page gave none (which SystemLanguage takes as English).
std::string ChooseLanguage(std::string_view languages, std::string_view language,
                           const std::vector<std::string>& known = {"en", "ru"});

class WebVibration : public device::Vibration {
 public:
  using Buzz = std::function<void(int milliseconds)>;
  explicit WebVibration(Buzz buzz) : buzz_(std::move(buzz)) {}
  // Zero or less asks for nothing; a long buzz is cut to kLongest.
  void Vibrate(int milliseconds) override;
  static constexpr int kLongest = 5000;

 private:
  Buzz buzz_;
};

// Links open in a new tab, and only https ones, but for the app's own documents: a file: link
// to a page under one of the asset folders (the shipped privacy policy) opens that file, read
// from the page's file system, in a tab of its own. Any other file: link is refused.
class WebUrlOpener : public device::UrlOpener {
 public:
  // Each true when the browser opened the tab (a blocked pop-up answers false).
  using OpenTab = std::function<bool(const std::string& url)>;
  using OpenDocument = std::function<bool(const std::string& path)>;
  WebUrlOpener(OpenTab open, OpenDocument openDocument = nullptr, std::vector<std::filesystem::path> documentRoots = {})
      : open_(std::move(open)), openDocument_(std::move(openDocument)), roots_(std::move(documentRoots)) {}

 protected:
  bool OpenAllowed(const std::string& url) override;

 private:
  OpenTab open_;
  OpenDocument openDocument_;
  std::vector<std::filesystem::path> roots_;
};

// The file a file: URL names ("file://" and a percent-encoded absolute path), if it is an .html
// file inside one of `roots` once "." and ".." are resolved; none otherwise.
std::optional<std::string> ShippedDocument(std::string_view url, const std::vector<std::filesystem::path>& roots);

// The wake lock, asked for while sleep is forbidden; the page asks again whenever it shows
// (the browser drops the lock with the page hidden), so the call carries the wish, not a change.
class WebScreenSleep : public device::ScreenSleep {
 public:
  using HoldAwake = std::function<void(bool awake)>;
  explicit WebScreenSleep(HoldAwake hold) : hold_(std::move(hold)) {}
  ~WebScreenSleep() override;
  void Allow(bool allowed) override;
  bool Allowed() const override { return allowed_; }

 private:
  HoldAwake hold_;
  bool allowed_ = true;
};

// Focus from the page's visibility: while hidden, the page holds the app's focus away.
class PageVisibility {
 public:
  explicit PageVisibility(engine::World& world) : world_(world) {}
  void Set(bool visible);
  bool Visible() const { return !hold_.Holding(); }

 private:
  engine::World& world_;
  device::Focus::Hold hold_;
};

// The back key and quitting in a page, which must go on answering: the phone's back (history
// back, which the page turns into a call here) is the app's back key for one frame, and a quit
// the app asks for is taken back at the end of its frame and handed to the page instead, which
// leaves for the page before it or shows its "play again" state. A world's frame hooks.
class PageBack {
 public:
  // `leave` gets the text for the page's "play again" state, in the app's language.
  using Leave = std::function<void(const std::string& playAgain)>;
  PageBack(engine::World& world, Leave leave);

  // The page's back: the app's back key, pressed in the next frame and let go in the one after.
  void Back();
  int Left() const { return left_; }

 private:
  void Early();
  void End();

  engine::World& world_;
  Leave leave_;
  bool pending_ = false, held_ = false;
  int left_ = 0;
  engine::Connection early_, end_;
};

// The text of the page's "play again" state for a language code; English where none is known.
std::string PlayAgainText(std::string_view language);

// The on-screen torch of the stand-in camera, followed each frame and handed to the page,
// which lights the camera's torch where the browser offers one.
class TorchFollower {
 public:
  using Light = std::function<void(bool on)>;
  TorchFollower(engine::World& world, Light light);
  ~TorchFollower();

 private:
  engine::World& world_;
  Light light_;
  bool lit_ = false;
  engine::Connection hook_;
};

}  // namespace web
