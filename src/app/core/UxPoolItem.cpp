// The pooled object's marker: its use flag, the time of its last use and its destroy request.
#include "app/core/UxPoolItem.h"

#include "platform/engine/core/Inspector.h"

namespace app {

namespace {

struct PoolItemEvents {
  explicit PoolItemEvents(engine::World&) {}
  rx::Subject<UxPoolItem*> destroyRequests;
};

}  // namespace

rx::Subject<UxPoolItem*>& UxPoolItem::destroyUxPoolItemEvent(engine::World& world) {
  return world.Service<PoolItemEvents>().destroyRequests;
}

void UxPoolItem::OnCreate() {
  isActive.Where([this](bool) { return !isNotDestroy; })
      .Subscribe([this](bool) { lastUseTime = GetWorld().GetClock().time; })
      .AddTo(*this);
}

void UxPoolItem::DestroyItem() {
  destroyUxPoolItemEvent(GetWorld()).OnNext(this);
  GetWorld().Destroy(*this);
}

void UxPoolItem::Describe(engine::Inspector& out) const {
  out.Add("nameItem", nameItem);
  out.Add("isActive", isActive.Value());
  out.Add("lastUseTime", static_cast<float>(lastUseTime));
}

}  // namespace app
