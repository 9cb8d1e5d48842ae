// Input scripts: timed input events read from a text file, so the app can be driven
// headless and reproducibly. One event a line, `#` starts a comment:
//   at T down X Y | at T move X Y | at T up | at T accel X Y Z | at T key NAME
//   at T timescale V | at T shot FILE
// Times are seconds of real time from start; points are reference-canvas units measured from
// the top left, y down (as on a screenshot); they become world points (y up) when applied.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/Input.h"

namespace engine {

class World;

struct ScriptEvent {
  enum class Type { Down, Move, Up, Accel, Key, TimeScale, Shot } type = Type::Move;
  double time = 0;
  Vec3 value{0, 0, 0};  // point (x, y), acceleration, or time scale in x
  Key key = Key::Unknown;
  std::string file;  // for shots
  int line = 0;
};

struct InputScript {
  std::vector<ScriptEvent> events;  // sorted by time, file order kept among equal times

  // Parses the whole text; on the first malformed line returns none and sets `error` to
  // "FILE:LINE: what is wrong".
  static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
  double EndTime() const { return events.empty() ? 0 : events.back().time; }
};

// Plays a script into a world frame by frame. Call Apply before each World::Step with the
// real time the frame will reach; it returns the shots due in that frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  std::vector<std::string> Apply(World& world, double time);
  bool Finished() const { return next_ >= script_.events.size() && pendingKeyUps_.empty(); }
  // The scripted acceleration, held from its line until the next one; none before the first.
  // Apply hands it to the world's AccelerometerFeed, which ranks it below a sensor.
  std::optional<Vec3> Acceleration() const { return accel_; }

 private:
  InputScript script_;
  std::size_t next_ = 0;
  std::vector<Key> pendingKeyUps_;
  std::optional<Vec3> accel_;
};

}  // namespace engine
