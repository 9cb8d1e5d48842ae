// Named pools of reusable objects: each pool copies a template object under its parent, hands out free items by pool
// name, and destroys items left idle for too long, checked every ten seconds of game time. Leans on UxPoolItem and the
// world's templates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/UxPoolItem.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

// One per scene. The pools themselves live in a world service (static in spirit): the latest
// UxPool to be created replaces them with its poolSetupList. The static calls act on
// World::Current(); items handed out stay owned by the scene, valid until destroyed.
class UxPool : public engine::Component {
 public:
  struct Pool {
    std::string name;
    // The object copied for each new item: a template's prototype or a copy of one
    // (World::TemplatePrototype). It must carry a UxPoolItem.
    engine::Ref<engine::SceneObject> templateObj;
    engine::Ref<engine::SceneObject> parent;
    std::vector<engine::Ref<UxPoolItem>> items;
  };

  // Seconds an item may stay idle before the automatic clearing destroys it; 0 or less: never.
  float timeAutoClearPool = 0;
  std::vector<Pool> poolSetupList;

  // The period of the automatic clearing, whatever timeAutoClearPool is.
  static constexpr double CLEAR_PERIOD = 10;

  // The cached instance, else the first loaded one (inactive included); null when none.
  static UxPool* Inst();
  // The pools in use, for the current world.
  static std::vector<Pool>& poolList();

  // A free item of the pool, or a new one; null for an unknown pool or a broken template. A
  // reused item is moved last among its siblings and activated (`enable`) or only reserved.
  static UxPoolItem* GetItem(std::string_view namePool, bool enable);
  // Takes the item out of its pool and destroys its object.
  static void RemoveItem(UxPoolItem* itm);
  static void ClearAllPool();
  // Destroys the inactive items idle for timeAutoClearPool seconds, isNotDestroy ones excepted.
  void ClearNotUseItemPool();

 protected:
  void OnCreate() override;
  void Describe(engine::Inspector& out) const override;

 private:
  static UxPoolItem* AddItem(Pool& pool);
};

}  // namespace app
