// Fuzzes the input-script parser with arbitrary text: it must refuse with a "FILE:LINE: ..."
// message or give events of finite values sorted by time. Leans on engine::InputScript.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/engine/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = engine::InputScript::Parse(text, "fuzz.txt", error);
  if (!script) {
    fuzz::Check(error.starts_with("fuzz.txt:"), "a refusal names the file and line");
    return 0;
  }
  double last = 0;
  for (const engine::ScriptEvent& e : script->events) {
    fuzz::Check(std::isfinite(e.time) && e.time >= last, "event times are finite, >= 0 and sorted");
    last = e.time;
    fuzz::Check(e.line >= 1, "an event knows its line");
    fuzz::Check(std::isfinite(e.value.x) && std::isfinite(e.value.y) && std::isfinite(e.value.z),
                "event values are finite");
    if (e.type == engine::ScriptEvent::Type::Key) fuzz::Check(e.key != engine::Key::Unknown, "keys are known");
  }
  return 0;
}
