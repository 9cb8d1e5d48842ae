// A single named pool whose items are the children of one object: the first inactive child is
// handed out again, otherwise a copy of the template joins them. Leans on UxLab::SpawnObj.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

class UxSimplePool : public engine::Component {
 public:
  std::string namePool;
  // The parent whose children are the items; the own object when not set.
  engine::Ref<engine::SceneObject> path;
  // The object copied for new items (a template's prototype or a copy of one); the first child
  // of `path` when not set.
  engine::Ref<engine::SceneObject> templateObj;

  // The first inactive child of the loaded pool of that name, else a new copy; activated when
  // `isActive`. Null, logged, when no such pool exists or nothing can be copied. The object is
  // owned by the scene, valid until destroyed.
  static engine::SceneObject* Take(std::string_view namPol, bool isActive);

 protected:
  void OnActivate() override { TakeDefaults(); }
  void Describe(engine::Inspector& out) const override;

 private:
  void TakeDefaults();
};

}  // namespace app
