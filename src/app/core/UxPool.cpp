// The named pools: lookup, reuse, creation from world templates and the idle clearing.
#include "app/core/UxPool.h"

#include <algorithm>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/Timers.h"

namespace app {

namespace {

// Serves reusable objects from named pools kept once per world. GetItem finds the pool by name,
// drops dead handles, then reuses a free item or has AddItem copy the template. Live items leave
// through RemoveItem, reached from an item's destroy request, the idle clearing or ClearAllPool.
// The static calls read the current world's registry, so a UxPool must have run OnCreate, or
// poolList been filled, before GetItem can find a pool.
struct PoolRegistry {
  explicit PoolRegistry(engine::World& world) {
    // Once per world: every UxPool would subscribe the same static RemoveItem.
    removeRequests =
        UxPoolItem::destroyUxPoolItemEvent(world).Subscribe([](UxPoolItem* itm) { UxPool::RemoveItem(itm); });
  }
  std::vector<UxPool::Pool> pools;
  rx::Subscription removeRequests;
};

PoolRegistry& Registry() { return engine::World::Current().Service<PoolRegistry>(); }

// The first pool wins when names repeat. The pointer goes into the vector, so it dies once the
// pool list is replaced or grows.
UxPool::Pool* FindPool(std::string_view name) {
  auto& pools = Registry().pools;
  auto it = std::find_if(pools.begin(), pools.end(), [name](const UxPool::Pool& p) { return p.name == name; });
  return it == pools.end() ? nullptr : &*it;
}

void DestroyObjectOf(UxPoolItem& itm) {
  engine::SceneObject& obj = itm.Owner();
  if (!obj.IsDestroying()) obj.Destroy();
}

}  // namespace

UxPool* UxPool::Inst() { return engine::InstanceCache<UxPool>::Get(); }

std::vector<UxPool::Pool>& UxPool::poolList() { return Registry().pools; }

void UxPool::OnCreate() {
  // A copy, so later edits of poolSetupList do not reach the pools in use.
  Registry().pools = poolSetupList;
  if (timeAutoClearPool > 0)
    rx::Interval(GetWorld(), CLEAR_PERIOD)
        .Subscribe([this](rx::Unit) {
          if (IsActiveAndEnabled()) ClearNotUseItemPool();
        })
        .AddToDeactivation(*this);
}

UxPoolItem* UxPool::GetItem(std::string_view namePool, bool enable) {
  Pool* pool = FindPool(namePool);
  if (!pool) {
    engine::Log::Warning("Пула <b>" + std::string(namePool) + "</b> не существует");
    return nullptr;
  }
  // Items destroyed by other code leave the list rather than block every later reuse.
  std::erase_if(pool->items, [](const engine::Ref<UxPoolItem>& r) { return !r || r->Owner().IsDestroying(); });
  auto free = std::find_if(pool->items.begin(), pool->items.end(),
                           [](const engine::Ref<UxPoolItem>& r) { return !r->isActive.Value(); });
  if (free == pool->items.end()) return AddItem(*pool);

  UxPoolItem& itm = **free;
  itm.Owner().SetAsLastSibling();
  if (enable) itm.Owner().SetActive(true);
  // Also when activation did not reach it (an inactive parent): handed out means in use.
  itm.isActive.SetValue(true);
  return &itm;
}

UxPoolItem* UxPool::AddItem(Pool& pool) {
  engine::SceneObject* tpl = pool.templateObj.Get();
  if (!tpl) {
    engine::Log::Error("У пула <b>" + pool.name + "</b> нет шаблона");
    return nullptr;
  }
  engine::SceneObject* copy = tpl->GetWorld().Instantiate(*tpl, pool.parent.Get());
  if (!copy) return nullptr;  // logged: no template
  copy->GetTransform().SetLocalScale({1, 1, 1});
  copy->GetTransform().SetLocalPosition({0, 0, 0});
  auto* itm = copy->GetComponent<UxPoolItem>();
  if (!itm) {
    engine::Log::Error("У шаблона <b>" + tpl->Name() + "</b> нет UxPoolItem");
    copy->Destroy();
    return nullptr;
  }
  // Must equal the pool's name: RemoveItem looks the pool up by it and does nothing when none is
  // found.
  itm->nameItem = pool.name;
  pool.items.emplace_back(itm);
  return itm;
}

// Erases the handle before destroying the object, so GetItem cannot hand the item out again. An
// item missing from the list is still destroyed, as long as a pool of its name exists.
void UxPool::RemoveItem(UxPoolItem* itm) {
  if (!itm) return;
  Pool* pool = FindPool(itm->nameItem);
  if (!pool) return;
  auto it = std::find(pool->items.begin(), pool->items.end(), itm);
  if (it != pool->items.end()) pool->items.erase(it);
  DestroyObjectOf(*itm);
}

void UxPool::ClearNotUseItemPool() {
  const double now = GetWorld().GetClock().time;
  // Gathered first, because RemoveItem erases from the very lists being walked. With
  // timeAutoClearPool 15, an item last used at 3 survives a check at 10 (7 seconds idle) and goes
  // at 20 (17 seconds).
  std::vector<engine::Ref<UxPoolItem>> idle;
  for (const Pool& pool : Registry().pools)
    for (const auto& ref : pool.items) {
      const UxPoolItem* itm = ref.Get();
      if (itm && !itm->Owner().ActiveInHierarchy() && now - itm->lastUseTime >= timeAutoClearPool && !itm->isNotDestroy)
        idle.push_back(ref);
    }
  for (const auto& ref : idle) RemoveItem(ref.Get());
}

void UxPool::ClearAllPool() {
  // Copied for the same reason. Active and isNotDestroy items go too, while the pools keep their
  // templates, so GetItem can fill them again.
  std::vector<engine::Ref<UxPoolItem>> all;
  for (const Pool& pool : Registry().pools) all.insert(all.end(), pool.items.begin(), pool.items.end());
  for (const auto& ref : all) RemoveItem(ref.Get());
  for (Pool& pool : Registry().pools) pool.items.clear();  // what is left was destroyed already
}

void UxPool::Describe(engine::Inspector& out) const {
  out.Add("timeAutoClearPool", timeAutoClearPool);
  out.Add("pools", static_cast<int>(Registry().pools.size()));
}

}  // namespace app
