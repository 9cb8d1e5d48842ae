// Input state for one frame: pointer, touches, keys and the accelerometer, one per world (a
// world service). The host writes it before each frame; components read it; what lasts one
// frame is cleared as the frame ends. Positions are in canvas units, origin at the bottom
// left, y up (the same as world units of the canvas).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Signal.h"

namespace engine {

class World;

enum class Key {
  Unknown,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Count
};

// "escape", "space", "a", "f1", "left"...; Key::Unknown for anything else.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Pointer changes in the order they happened this frame, so a press and release that fall
// inside one frame still make a click.
struct PointerEvent {
  enum class Type { Down, Move, Up } type = Type::Move;
  Vec2 position{0, 0};
  int pointerId = 0;
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  Input() = default;
  // Clears its one-frame state at the end of each of `world`'s frames.
  explicit Input(World& world);
  static Input& Of(World& world);

  // --- read by components ---
  Vec2 PointerPosition() const { return pointer_; }
  bool PointerHeld() const { return held_; }
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  const std::vector<Touch>& Touches() const { return touches_; }
  const std::vector<PointerEvent>& PointerEvents() const { return events_; }

  bool KeyHeld(Key k) const { return keys_[Index(k)]; }
  // A pointer, a finger or any key is held down.
  bool Holding() const;
  bool KeyPressedThisFrame(Key k) const { return keysPressed_[Index(k)]; }
  bool KeyReleasedThisFrame(Key k) const { return keysReleased_[Index(k)]; }
  // Escape is the phone's back key.
  bool BackPressedThisFrame() const { return KeyPressedThisFrame(Key::Escape); }

  // Text typed this frame, UTF-8, in the order it was typed: Backspace arrives as '\b' and
  // Return as '\n' among the characters, so an edit within one frame keeps its order.
  const std::string& TypedText() const { return typed_; }

  // Accelerometer in g along the phone's axes; upright is about (0, -1, 0).
  Vec3 Acceleration() const { return acceleration_; }

  // With multi-touch off only the first finger drives the pointer.
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  // --- written by the host ---
  void PointerMove(Vec2 p, int pointerId = 0);
  void PointerDown(Vec2 p, int pointerId = 0);
  void PointerUp(Vec2 p, int pointerId = 0);
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void KeyDown(Key k);
  void KeyUp(Key k);
  void SetAcceleration(Vec3 a) { acceleration_ = a; }
  void TypeText(std::string_view utf8) { typed_ += utf8; }
  // Clears what lasts one frame; called as each frame of the world ends.
  void EndFrame();
  // Whatever covers the app (a full-screen advert) takes this frame's keys: the pressed and
  // released flags and the typed text are cleared, and held keys read as up until pressed
  // again, so nothing that reads the keys after the call hears them.
  void SwallowKeys();

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

  Vec2 pointer_{0, 0};
  bool held_ = false, pressed_ = false, released_ = false;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> events_;
  std::array<bool, kKeys> keys_{}, keysPressed_{}, keysReleased_{};
  std::string typed_;
  Vec3 acceleration_{0, -1, 0};
  bool multiTouch_ = true;
  Connection endFrameHook_, wake_;
};

}  // namespace engine
