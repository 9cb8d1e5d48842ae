// The page's numbers turned into the app's, and the app's requests handed to the page.
#include "platform/web/WebDevices.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/device/DesktopCamera.h"
#include "platform/device/Devices.h"
#include "platform/device/Quit.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace web {
namespace {

constexpr double kStandardGravity = 9.80665;
// Past what a hand can do to a phone; a reading beyond is a glitch, kept to the edge.
constexpr float kWebMotionLimitG = 8.f;

std::string WebLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Cuts at the first separator: "pt-BR" and "pt_BR.UTF-8" both give "pt". With none, find_first_of
// returns npos and substr takes the whole code.
std::string WebLanguagePart(std::string_view code) { return WebLower(code.substr(0, code.find_first_of("-_.@"))); }

std::string_view WebTrimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<engine::Vec3> MotionReading(double x, double y, double z, double screenAngle) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
  if (!std::isfinite(screenAngle)) screenAngle = 0;
  // Into the axes of the screen as it is shown, then from the ground's push to gravity's pull.
  const double a = screenAngle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // With the device turned a quarter anticlockwise its x axis points up, so at rest it reports
  // about (9.81, 0, 0) at angle 90. Here c is 0 and s is 1, giving sx = 0 and sy = 9.81, which g
  // turns into (0, -1, 0), the same as upright.
  const double sx = x * c - y * s;
  const double sy = x * s + y * c;
  const auto g = [](double v) {
    return std::clamp(static_cast<float>(-v / kStandardGravity), -kWebMotionLimitG, kWebMotionLimitG);
  };
  return engine::Vec3(g(sx), g(sy), g(z));
}

void WebMotion::Hear(double x, double y, double z, double screenAngle) {
  // An unusable event leaves the last good reading in place instead of clearing it.
  if (std::optional<engine::Vec3> r = MotionReading(x, y, z, screenAngle)) reading_ = r;
}

std::string ChooseLanguage(std::string_view languages, std::string_view language,
                           const std::vector<std::string>& known) {
  std::vector<std::string_view> given;
  while (!languages.empty()) {
    const std::size_t comma = languages.find(',');
    const std::string_view one = WebTrimmed(languages.substr(0, comma));
    if (!one.empty()) given.push_back(one);
    languages = comma == std::string_view::npos ? std::string_view{} : languages.substr(comma + 1);
  }
  // The page's order of preference wins over the order of known, and the full tag is returned:
  // "de-DE, ru-RU" gives "ru-RU" with the default list, while "de, fr" falls through to "de".
  for (std::string_view one : given)
    if (std::find(known.begin(), known.end(), WebLanguagePart(one)) != known.end()) return std::string(one);
  if (!given.empty()) return std::string(given.front());
  return std::string(WebTrimmed(language));
}

void WebVibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0 || !buzz_) return;
  buzz_(std::min(milliseconds, kLongest));
}

std::optional<std::string> ShippedDocument(std::string_view url, const std::vector<std::filesystem::path>& roots) {
  if (WebLower(url.substr(0, 7)) != "file://") return std::nullopt;
  std::string path;
  for (std::size_t i = 7; i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    // An escape needs two hex digits after the %, which also keeps stoi below from throwing.
    if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
      return std::nullopt;
    // "%20" becomes one space; the step of 2 here and the loop's own ++i together pass the whole
    // escape.
    path += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  if (path.find('\0') != std::string::npos || path.empty() || path.front() != '/') return std::nullopt;
  // Resolved only after decoding, so dots written as %2E count as well.
  const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
  if (file.extension() != ".html") return std::nullopt;
  for (const std::filesystem::path& root : roots) {
    const std::filesystem::path inside = file.lexically_relative(root.lexically_normal());
    if (!inside.empty() && *inside.begin() != ".." && *inside.begin() != ".") return file.string();
  }
  return std::nullopt;
}

bool WebUrlOpener::OpenAllowed(const std::string& url) {
  // The check before this one lets every file: link through, for the desktop's viewer.
  const std::string scheme = WebLower(url.substr(0, url.find(':')));
  if (scheme == "file") {
    const std::optional<std::string> document = ShippedDocument(url, roots_);
    if (!document) {
      engine::Log::Warning("links: a file: link opens in the browser only for the app's own pages");
      return false;
    }
    if (!openDocument_ || !openDocument_(*document)) {
      engine::Log::Warning("links: the browser opened no tab for " + *document + " (pop-ups blocked?)");
      return false;
    }
    return true;
  }
  if (scheme != "https") {
    engine::Log::Warning("links: only https links open in the browser");
    return false;
  }
  if (!open_ || !open_(url)) {
    engine::Log::Warning("links: the browser opened no tab (pop-ups blocked?)");
    return false;
  }
  return true;
}

WebScreenSleep::~WebScreenSleep() {
  // Gives up a hold that is still out, so the page is not kept awake after this object is gone.
  if (!allowed_ && hold_) hold_(false);
}

void WebScreenSleep::Allow(bool allowed) {
  allowed_ = allowed;
  if (hold_) hold_(!allowed);
}

void PageVisibility::Set(bool visible) {
  // A repeated state is dropped, so one hidden spell takes one hold and its release ends it.
  if (visible == Visible()) return;
  if (visible)
    hold_.Release();
  else
    hold_ = device::Focus::Of(world_).Take("page hidden");
}

std::string PlayAgainText(std::string_view language) {
  if (WebLanguagePart(language) == "ru") return "Нажмите, чтобы играть снова";
  return "Tap to play again";
}

PageBack::PageBack(engine::World& world, Leave leave) : world_(world), leave_(std::move(leave)) {
  early_ = world_.AddFrameHook(engine::FramePhase::Early, [this] { Early(); });
  end_ = world_.AddFrameHook(engine::FramePhase::FrameEnd, [this] { End(); });
}

void PageBack::Back() {
  // A flag, not a count: several calls before the next frame make a single press. Waking the world
  // lets an idle one run that frame.
  pending_ = true;
  world_.Wake();
}

void PageBack::Early() {
  engine::Input& input = engine::Input::Of(world_);
  // Release comes before press: a second back arriving while the key is down gives KeyUp then
  // KeyDown in one frame, and held_ stays true for the next.
  if (held_) {
    input.KeyUp(engine::Key::Escape);
    held_ = false;
  }
  if (pending_) {
    input.KeyDown(engine::Key::Escape);
    pending_ = false;
    held_ = true;
    world_.Wake();  // the next frame lets it go
  }
}

void PageBack::End() {
  device::Quit& quit = device::Quit::Of(world_);
  if (!quit.Requested()) return;
  // A page that ends its loop leaves a frozen canvas behind: the app stays, the page decides.
  quit.Withdraw();
  ++left_;
  engine::Log::Info("web: the app asked to quit; the page takes over");
  if (leave_) leave_(PlayAgainText(device::SystemLanguage::Of(world_).Code()));
}

TorchFollower::TorchFollower(engine::World& world, Light light) : world_(world), light_(std::move(light)) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Late, [this] {
    // Any other kind of camera, or none, casts to null and counts as unlit, so replacing a lit one
    // also turns the light off.
    auto* camera = dynamic_cast<device::DesktopCameraBridge*>(device::Devices::Of(world_).camera.get());
    const bool lit = camera && camera->TorchLit();
    if (lit == lit_) return;
    lit_ = lit;
    if (light_) light_(lit);
  });
}

TorchFollower::~TorchFollower() {
  // The page hears of changes only, so a light still on must be put out here.
  if (lit_ && light_) light_(false);
}

}  // namespace web
