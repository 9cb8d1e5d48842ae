#include "platform/web/WebLoop.h"

#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/host/HostLoop.h"

namespace web {
namespace {

// A frame called less than this before the paced start waits for the next one: at 60 Hz a
// call comes about on time and runs, at 120 Hz every other one does.
constexpr auto kWebLoopEarly = std::chrono::milliseconds(6);

struct WebLoopState {
  host::HostLoop* loop = nullptr;
  std::function<bool()> inputPending;
  std::function<void(int)> ended;
  bool firstShown = false;
  bool done = false;
};
WebLoopState gWebLoop;

void WebLoopFrame() {
  WebLoopState& s = gWebLoop;
  if (s.done || !s.loop) return;
  host::HostLoop& loop = *s.loop;
  if (const auto wakeAt = loop.WakeAt()) {
    const auto now = host::Clock::now();
    if (loop.Idle()) {
      if (now < *wakeAt && !(s.inputPending && s.inputPending())) return;
    } else if (*wakeAt - now > kWebLoopEarly) {
      return;
    }
  }
  const bool more = loop.Tick();
  if (!s.firstShown && loop.Stats().frames > 0) {
    s.firstShown = true;
    EM_ASM({
      if (Module['lighterFirstFrame']) Module['lighterFirstFrame']();
    });
  }
  if (more) return;
  s.done = true;
  emscripten_cancel_main_loop();
  const int result = loop.Finish();
  engine::Log::Info("the app's loop has ended; the page stays");
  if (s.ended) s.ended(result);
}

}  // namespace

void RunInBrowser(host::HostLoop& loop, std::function<bool()> inputPending, std::function<void(int)> ended) {
  gWebLoop = {&loop, std::move(inputPending), std::move(ended), false, false};
  // 0: the browser's animation frames pace it; 1: does not return, main's frame stays.
  emscripten_set_main_loop(&WebLoopFrame, 0, 1);
  std::abort();  // not reached
}

}  // namespace web
