// The simple pool: reuse of inactive children and copies of the template under `path`.
#include "app/core/UxSimplePool.h"

#include "app/core/UxLab.h"
#include "app/core/UxLookup.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

// Hands out the children of one object as pooled items, with no list of its own. Take finds the
// pool by name, lets TakeDefaults fill what is unset, then reuses a child or spawns a copy under
// `path`. `path` has to be settled first, since the default template is its first child.
void UxSimplePool::TakeDefaults() {
  if (!path) path = &Owner();
  if (!templateObj && !path->Children().empty()) templateObj = path->Children().front();
}

engine::SceneObject* UxSimplePool::Take(std::string_view namPol, bool isActive) {
  UxSimplePool* pool = FindInScenes<UxSimplePool>([&](const UxSimplePool& p) { return p.namePool == namPol; });
  if (!pool) {
    engine::Log::Error("Пула <b>" + std::string(namPol) + "</b> не существует");
    return nullptr;
  }
  pool->TakeDefaults();  // an inactive pool has not taken them yet

  engine::SceneObject* obj = nullptr;
  // The child's own active flag marks it as in use, so one switched on under an inactive parent is
  // not taken.
  for (engine::SceneObject* child : pool->path->Children())
    if (!child->ActiveSelf() && !child->IsDestroying()) {
      obj = child;
      break;
    }
  if (!obj) {
    if (!pool->templateObj) {
      engine::Log::Error("У пула <b>" + pool->namePool + "</b> нет шаблона");
      return nullptr;
    }
    obj = UxLab::SpawnObj(*pool->templateObj, &pool->path->GetTransform());
    if (!obj) return nullptr;  // logged: no template
  }
  if (isActive) obj->SetActive(true);
  return obj;
}

void UxSimplePool::Describe(engine::Inspector& out) const {
  out.Add("namePool", namePool);
  out.Add("items", path ? static_cast<int>(path->Children().size()) : 0);
}

}  // namespace app
