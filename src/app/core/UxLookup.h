// The toolkit's static lookups by name: the first component of a type in a loaded scene that
// matches, and the error a lookup writes when none does. Lean on World::Current and the log.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

// The first T of the current world, active or inactive, in creation order, that `matches`
// accepts; templates (objects of no loaded scene) are skipped. Null when none matches.
template <class T, class Pred>
T* FindInScenes(Pred matches) {
  if (!engine::World::HasCurrent()) return nullptr;
  for (const engine::Found<T>& f : engine::World::Current().FindAll<T>(false))
    if (matches(*f.component)) return f.component;
  return nullptr;
}

// "<what> <b>name>/b> не существует": the closing tag is malformed on purpose, as the
// developer messages have always read.
inline void LogMissing(std::string_view what, std::string_view name) {
  engine::Log::Error(std::string(what) + " <b>" + std::string(name) + ">/b> не существует");
}

// The plain lookup of the named widgets: the first T whose `field` equals `name`, or none with
// the error "<what> <b>name>/b> не существует".
template <class T>
T* FindNamed(std::string_view name, std::string T::*field, std::string_view what) {
  T* found = FindInScenes<T>([&](const T& t) { return t.*field == name; });
  if (!found) LogMissing(what, name);
  return found;
}

}  // namespace app
