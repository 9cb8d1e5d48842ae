// A pooled object's marker: the pool it belongs to, whether it is in use, and when that last
// changed. Leans on the reactive layer; UxPool hands these out and clears the idle ones.
#pragma once

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace app {

// Owned by its object like any component; UxPool keeps weak handles to it.
class UxPoolItem : public engine::Component {
 public:
  // The name of the pool that made the item.
  std::string nameItem;
  // Exempts the item from the automatic clearing.
  bool isNotDestroy = false;
  // True while the item is in use: active, or reserved by UxPool::GetItem.
  rx::ReactiveProperty<bool> isActive{false};
  // Game time of the last change of isActive.
  double lastUseTime = 0;

  // Items that ask to be destroyed, for the world's life; the item is alive during delivery.
  static rx::Subject<UxPoolItem*>& destroyUxPoolItemEvent(engine::World& world = engine::World::Current());

  // Announces the item on destroyUxPoolItemEvent, then destroys this component.
  void DestroyItem();

 protected:
  void OnCreate() override;
  void OnActivate() override { isActive.SetValue(true); }
  void OnDeactivate() override { isActive.SetValue(false); }
  void Describe(engine::Inspector& out) const override;
};

}  // namespace app
