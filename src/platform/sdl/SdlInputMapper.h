// Turns SDL events into engine::Input: mouse and fingers to pointer events and touches in
// canvas units (through the letterbox), keys to engine::Key, typed text (Backspace and Return
// among it) to the input's typed text. Keeps the fingers down between frames. SDL's own
// headers stay inside the .cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/soft/Letterbox.h"

union SDL_Event;

namespace sdl {

class SdlInputMapper {
 public:
  // What the host should do after an event. Resized and Exposed ask for a fresh picture.
  enum class Outcome { None, Quit, Resized, Exposed, FocusLost, FocusGained };

  // Applies one event to `input`; `box` maps window points into the canvas.
  Outcome Apply(const SDL_Event& event, const soft::Letterbox& box, engine::Input& input);
  // Publishes this frame's touches; call once per frame after the events, before the step.
  void EndEvents(engine::Input& input);

 private:
  struct Finger {
    std::int64_t id;
    int pointerId;
    engine::Vec2 position;
    engine::TouchPhase phase;
  };
  Finger* FindFinger(std::int64_t id);
  void ReleaseAll(engine::Input& input);
  int FreePointerId() const;

  std::vector<Finger> fingers_;
};

// The engine key for an SDL keycode; Key::Unknown for the rest.
engine::Key MapKey(std::int32_t sdlKeycode);

}  // namespace sdl
