// Input bookkeeping and key names.
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "platform/engine/scene/World.h"

namespace engine {

// Last in the frame, after every component and hook, so a press is seen by one frame only.
Input::Input(World& world)
    : endFrameHook_(world.AddFrameHook(FramePhase::FrameEnd, [this] { EndFrame(); })),
      // A finger down or a key held is someone at work: a drag or a held arrow goes on without events.
      wake_(world.AddWakeSource([this, &world](double& at) {
        if (Holding()) at = world.GetClock().realtime;
      })) {}

// Any entry in the touch list counts, whatever its phase, and EndFrame leaves that list alone, so
// a finger counts until the host sets a list without it.
bool Input::Holding() const {
  return held_ || !touches_.empty() || std::find(keys_.begin(), keys_.end(), true) != keys_.end();
}

Input& Input::Of(World& world) { return world.Service<Input>(); }
namespace {

// Indexed by the value of Key, so the order must match the enum exactly. The assertion below
// compares only the lengths and would not notice two names swapped.
constexpr std::string_view kNames[] = {
    "unknown", "escape", "space", "return", "backspace", "tab", "left", "right", "up",  "down", "home", "f1",
    "f2",      "f3",     "f4",    "f5",     "f6",        "f7",  "f8",   "f9",    "f10", "f11",  "f12",  "a",
    "b",       "c",      "d",     "e",      "f",         "g",   "h",    "i",     "j",   "k",    "l",    "m",
    "n",       "o",      "p",     "q",      "r",         "s",   "t",    "u",     "v",   "w",    "x",    "y",
    "z",       "0",      "1",     "2",      "3",         "4",   "5",    "6",     "7",   "8",    "9"};
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));

}  // namespace

// Ignores case: "F1" is lowered to "f1", found at index 11 and returned as Key::F1. The cast to
// unsigned char is needed because tolower is undefined for negative chars.
Key KeyFromName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t i = 1; i < std::size(kNames); ++i)
    if (kNames[i] == lower) return static_cast<Key>(i);
  return Key::Unknown;
}

// The key must be below Key::Count, as the index is not checked. The view points at a string
// literal and stays valid.
std::string_view KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

void Input::PointerMove(Vec2 p, int pointerId) {
  if (pointerId != 0 && !multiTouch_) return;
  pointer_ = p;
  events_.push_back({PointerEvent::Type::Move, p, pointerId});
}

void Input::PointerDown(Vec2 p, int pointerId) {
  if (pointerId != 0 && !multiTouch_) return;
  events_.push_back({PointerEvent::Type::Down, p, pointerId});
  pointer_ = p;
  // Only the change from up to down counts as a press; a second finger landing while the pointer
  // is held still queues its event.
  if (!held_) pressed_ = true;
  held_ = true;
}

void Input::PointerUp(Vec2 p, int pointerId) {
  if (pointerId != 0 && !multiTouch_) return;
  events_.push_back({PointerEvent::Type::Up, p, pointerId});
  pointer_ = p;
  // An Up with no Down before it is queued as an event but does not count as a release.
  if (held_) released_ = true;
  held_ = false;
}

void Input::KeyDown(Key k) {
  // Repeated KeyDown calls for a held key, such as a keyboard's auto-repeat, set the pressed flag
  // just once.
  if (!keys_[Index(k)]) keysPressed_[Index(k)] = true;
  keys_[Index(k)] = true;
}

void Input::KeyUp(Key k) {
  if (keys_[Index(k)]) keysReleased_[Index(k)] = true;
  keys_[Index(k)] = false;
}

// Held keys are dropped without a released flag, and the real KeyUp that follows finds the key
// already up, so it reports no release either.
void Input::SwallowKeys() {
  keys_.fill(false);
  keysPressed_.fill(false);
  keysReleased_.fill(false);
  typed_.clear();
}

// What is held (pointer, touches, keys), the pointer position and the acceleration carry over to
// the next frame.
void Input::EndFrame() {
  pressed_ = released_ = false;
  events_.clear();
  keysPressed_.fill(false);
  keysReleased_.fill(false);
  typed_.clear();
}

}  // namespace engine
