// Parsing and playback of input scripts.
#include "platform/engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/core/Compat.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace engine {
namespace {

// The words are views into the line, valid only as long as the text behind it. A carriage return
// counts as a blank, so files with Windows line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Blanks at the end of the line leave j equal to i, and no empty word is added.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// What a device can produce, a little beyond: points within one canvas of its edges (a drag
// may leave the screen), accelerations a phone's sensor reports, time scales the app itself
// would set at most. Anything beyond is a typo or a fuzzer, and would make the world misbehave.
constexpr double kCanvasW = 1080, kCanvasH = 1920;
constexpr double kMaxG = 16;
constexpr double kMaxTimeScale = 100;

// The whole word has to be a number: "1.5s" stops at the "s", short of the end, and is refused.
// Infinity and NaN are refused too, so the range checks in Parse deal with finite values only.
bool Number(std::string_view s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = FromChars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName, std::string& error) {
  InputScript script;
  int lineNo = 0;
  std::size_t pos = 0;
  // The end position is included so that the last line needs no newline. In "a\nb", of size 3, the
  // first line moves pos to 2, and the second, finding no newline, sets it to 4 and ends the loop.
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // A hash cuts the line wherever it stands, even inside a word, so a shot's file name cannot
    // contain one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) continue;

    // Blank and comment lines are counted before they are skipped, so the number in the message is
    // the one an editor shows, starting at 1.
    auto fail = [&](const std::string& what) {
      error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (w[0] != "at") return fail("expected 'at TIME EVENT', got '" + std::string(w[0]) + "'");
    if (w.size() < 3) return fail("expected 'at TIME EVENT'");
    ScriptEvent e;
    e.line = lineNo;
    if (!Number(w[1], e.time) || e.time < 0)
      return fail("time '" + std::string(w[1]) + "' is not a number of seconds >= 0");
    const std::string_view verb = w[2];
    // The count must be exact, so surplus words are an error as well. It has to run before
    // numbers(), which reads w[3 + i] unchecked; the || in the callers keeps that order.
    auto needArgs = [&](std::size_t n, const char* usage) -> bool {
      if (w.size() != 3 + n) {
        error = std::string(fileName) + ":" + std::to_string(lineNo) + ": expected '" + usage + "'";
        return false;
      }
      return true;
    };
    // Keeps the doubles as parsed, for the range checks. As a float, 16.0000001 would round to 16
    // and slip under the acceleration limit.
    double raw[3] = {0, 0, 0};
    auto numbers = [&](std::size_t n) -> bool {
      for (std::size_t i = 0; i < n; ++i) {
        double v = 0;
        if (!Number(w[3 + i], v)) {
          error = std::string(fileName) + ":" + std::to_string(lineNo) + ": '" + std::string(w[3 + i]) +
                  "' is not a number";
          return false;
        }
        e.value[static_cast<int>(i)] = static_cast<float>(v);
        raw[i] = v;
      }
      return true;
    };
    if (verb == "down" || verb == "move") {
      e.type = verb == "down" ? ScriptEvent::Type::Down : ScriptEvent::Type::Move;
      if (!needArgs(2, "at T down|move X Y") || !numbers(2)) return std::nullopt;
      if (raw[0] < -kCanvasW || raw[0] > 2 * kCanvasW || raw[1] < -kCanvasH || raw[1] > 2 * kCanvasH)
        return fail("point " + std::string(w[3]) + " " + std::string(w[4]) +
                    " is too far off the 1080x1920 canvas (x -1080..2160, y -1920..3840)");
    } else if (verb == "up") {
      // Takes no point: Apply lifts the pointer wherever it is at that moment.
      e.type = ScriptEvent::Type::Up;
      if (!needArgs(0, "at T up")) return std::nullopt;
    } else if (verb == "accel") {
      e.type = ScriptEvent::Type::Accel;
      if (!needArgs(3, "at T accel X Y Z") || !numbers(3)) return std::nullopt;
      // The limit holds for each axis by itself, not for the length of the vector, so "16 16 16"
      // passes.
      for (int i = 0; i < 3; ++i)
        if (std::abs(raw[i]) > kMaxG)
          return fail("acceleration '" + std::string(w[3 + static_cast<std::size_t>(i)]) +
                      "' is beyond 16 g, more than a phone's sensor reports");
    } else if (verb == "key") {
      e.type = ScriptEvent::Type::Key;
      if (!needArgs(1, "at T key NAME")) return std::nullopt;
      e.key = KeyFromName(w[3]);
      // The word "unknown" ends up here too, since KeyFromName returns Key::Unknown for it.
      if (e.key == Key::Unknown) return fail("unknown key '" + std::string(w[3]) + "'");
    } else if (verb == "timescale") {
      e.type = ScriptEvent::Type::TimeScale;
      if (!needArgs(1, "at T timescale V") || !numbers(1)) return std::nullopt;
      if (raw[0] < 0) return fail("time scale must be >= 0");
      if (raw[0] > kMaxTimeScale) return fail("time scale must be <= 100");
    } else if (verb == "shot") {
      e.type = ScriptEvent::Type::Shot;
      if (!needArgs(1, "at T shot FILE")) return std::nullopt;
      // Words are split at blanks, so a file name with a space in it fails the argument count
      // above.
      e.file = std::string(w[3]);
    } else {
      return fail("unknown event '" + std::string(verb) + "' (down, move, up, accel, key, timescale, shot)");
    }
    script.events.push_back(std::move(e));
  }
  // Lines may stand in any order in the file, but Apply walks the events once from front to back
  // and needs them by time. The stable sort keeps a down and an up with the same time in the order
  // they were written.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file is no error: the text stays empty and Parse returns a script without events.
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::vector<std::string> ScriptPlayer::Apply(World& world, double time) {
  Input& input = engine::Input::Of(world);
  // Keys pressed by the previous call are let go before new events are played. Otherwise the same
  // key scripted for this frame would still be held, and KeyDown would not flag a second press.
  for (Key k : pendingKeyUps_) input.KeyUp(k);
  pendingKeyUps_.clear();
  std::vector<std::string> shots;
  const float height = world.CanvasSize().y;
  // Plays everything due by now, so one long frame may deliver several events, in order. Since
  // next_ only moves forward, no event is played twice.
  while (next_ < script_.events.size() && script_.events[next_].time <= time) {
    const ScriptEvent& e = script_.events[next_++];
    // Turns the script's y down into the world's y up: on a canvas 1920 high, a scripted y of 100
    // becomes 1820. Only the Down and Move cases use the point.
    const Vec2 p{e.value.x, height - e.value.y};
    switch (e.type) {
      case ScriptEvent::Type::Down: input.PointerDown(p); break;
      case ScriptEvent::Type::Move: input.PointerMove(p); break;
      case ScriptEvent::Type::Up: input.PointerUp(input.PointerPosition()); break;
      // Only stored here and handed over after the loop, so of several accel lines due in one
      // frame the last one counts.
      case ScriptEvent::Type::Accel: accel_ = e.value; break;
      case ScriptEvent::Type::Key:
        input.KeyDown(e.key);
        pendingKeyUps_.push_back(e.key);  // released on the next frame: a press is seen once
        break;
      case ScriptEvent::Type::TimeScale: world.GetClock().timeScale = e.value.x; break;
      case ScriptEvent::Type::Shot: shots.push_back(e.file); break;
    }
  }
  // Repeated on every call once there is a reading. Before the first accel line the feed is not
  // touched, which leaves the keys free to drive it.
  if (accel_) world.Service<AccelerometerFeed>().SetScripted(accel_);
  return shots;
}

}  // namespace engine
