// Event mapping. Mouse events that SDL synthesises from touches are dropped: the fingers
// themselves are mapped, so a tap is not seen twice. The first finger down is pointer 0,
// like the mouse; later fingers take the next free ids.
#include "platform/sdl/SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sdl {

engine::Key MapKey(std::int32_t k) {
  using engine::Key;
  auto offset = [](Key first, std::int32_t delta) { return static_cast<Key>(static_cast<int>(first) + delta); };
  if (k >= SDLK_a && k <= SDLK_z) return offset(Key::A, k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return offset(Key::Num0, k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return offset(Key::F1, k - SDLK_F1);
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    default: return Key::Unknown;
  }
}

SdlInputMapper::Finger* SdlInputMapper::FindFinger(std::int64_t id) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
  return it == fingers_.end() ? nullptr : &*it;
}

int SdlInputMapper::FreePointerId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) return id;
}

SdlInputMapper::Outcome SdlInputMapper::Apply(const SDL_Event& e, const soft::Letterbox& box, engine::Input& input) {
  auto mouse = [&](int x, int y) { return box.WindowToCanvas({static_cast<float>(x), static_cast<float>(y)}); };
  // Finger coordinates are 0..1 across the window.
  auto finger = [&](float x, float y) { return box.WindowToCanvas(engine::Vec2(x, y) * box.window); };
  // A driver's garbage never reaches the world: a point that is not finite is dropped, and a
  // release there happens where the pointer last was.
  auto finite = [](engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };

  switch (e.type) {
    case SDL_QUIT: return Outcome::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Outcome::Quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Outcome::Resized;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: return Outcome::Exposed;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseAll(input); return Outcome::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Outcome::FocusGained;
        default: return Outcome::None;
      }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && finite(mouse(e.motion.x, e.motion.y)))
        input.PointerMove(mouse(e.motion.x, e.motion.y));
      return Outcome::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Outcome::None;
      if (const engine::Vec2 p = mouse(e.button.x, e.button.y); e.type == SDL_MOUSEBUTTONDOWN) {
        if (finite(p)) input.PointerDown(p);
      } else {
        input.PointerUp(finite(p) ? p : input.PointerPosition());
      }
      return Outcome::None;
    case SDL_FINGERDOWN: {
      const engine::Vec2 p = finger(e.tfinger.x, e.tfinger.y);
      if (!finite(p)) return Outcome::None;
      Finger* f = FindFinger(e.tfinger.fingerId);
      if (!f) {
        fingers_.push_back({e.tfinger.fingerId, FreePointerId(), p, engine::TouchPhase::Began});
        f = &fingers_.back();
      }
      f->position = p;
      f->phase = engine::TouchPhase::Began;
      input.PointerDown(p, f->pointerId);
      return Outcome::None;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Finger* f = FindFinger(e.tfinger.fingerId);
      if (!f) return Outcome::None;  // began before we were listening
      if (const engine::Vec2 p = finger(e.tfinger.x, e.tfinger.y); finite(p))
        f->position = p;
      else if (e.type == SDL_FINGERMOTION)
        return Outcome::None;
      if (e.type == SDL_FINGERUP) {
        f->phase = engine::TouchPhase::Ended;
        input.PointerUp(f->position, f->pointerId);
      } else {
        if (f->phase != engine::TouchPhase::Began) f->phase = engine::TouchPhase::Moved;
        input.PointerMove(f->position, f->pointerId);
      }
      return Outcome::None;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const engine::Key k = MapKey(e.key.keysym.sym);
      if (k == engine::Key::Unknown) return Outcome::None;
      if (e.type == SDL_KEYUP) {
        input.KeyUp(k);
        return Outcome::None;
      }
      input.KeyDown(k);
      // Held keys repeat into the typed text, so a held Backspace keeps deleting.
      if (k == engine::Key::Backspace) input.TypeText("\b");
      if (k == engine::Key::Return) input.TypeText("\n");
      return Outcome::None;
    }
    case SDL_TEXTINPUT: input.TypeText(e.text.text); return Outcome::None;
    default: return Outcome::None;
  }
}

// Releases that happen while another window has the focus never reach us: let go of
// everything now rather than leave a button or a key stuck down.
void SdlInputMapper::ReleaseAll(engine::Input& input) {
  for (Finger& f : fingers_) {
    if (f.phase == engine::TouchPhase::Ended) continue;
    f.phase = engine::TouchPhase::Canceled;
    input.PointerUp(f.position, f.pointerId);
  }
  if (input.PointerHeld()) input.PointerUp(input.PointerPosition());
  for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
    if (input.KeyHeld(static_cast<engine::Key>(k))) input.KeyUp(static_cast<engine::Key>(k));
}

void SdlInputMapper::EndEvents(engine::Input& input) {
  std::vector<engine::Touch> touches;
  touches.reserve(fingers_.size());
  for (const Finger& f : fingers_) touches.push_back({f.pointerId, f.position, f.phase});
  input.SetTouches(std::move(touches));
  // Ended fingers are reported once; the rest stand still until they move again.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.phase == engine::TouchPhase::Ended || f.phase == engine::TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) f.phase = engine::TouchPhase::Stationary;
}

}  // namespace sdl
