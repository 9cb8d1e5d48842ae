// Item lookups: the per-world cache first, then a search of the loaded scenes' items.
#include "app/ui/UxItem.h"

#include "app/core/UxLookup.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

// Finds items by name, with or without a number, by walking a per-world list of weak handles and
// then searching the scenes. Both named Get overloads hand a predicate to the same Lookup and log
// an error when it returns null.
struct ItemCache {
  explicit ItemCache(engine::World&) {}
  std::vector<engine::Ref<UxItem>> items;
};

template <class Match>
UxItem* Lookup(Match match) {
  auto& cache = UxItem::listObject();
  // Dead handles are passed over, and live items are tested on their current fields.
  for (const auto& ref : cache)
    if (UxItem* item = ref.Get(); item && match(*item)) return item;
  UxItem* found = FindInScenes<UxItem>(match);
  // A miss is not remembered, so an item loaded later can still be found.
  if (found) cache.emplace_back(found);
  return found;
}

}  // namespace

std::vector<engine::Ref<UxItem>>& UxItem::listObject() { return engine::World::Current().Service<ItemCache>().items; }

UxItem* UxItem::Get(std::string_view idName, int num) {
  UxItem* item = Lookup([&](const UxItem& i) { return i.idName == idName && i.num == num; });
  if (!item)
    engine::Log::Error("Элемент <b>" + std::string(idName) + "с id=" + std::to_string(num) + "</b> не существует");
  return item;
}

UxItem* UxItem::Get(std::string_view idName) {
  // Numbers are ignored here; among cached namesakes the one found earliest wins.
  UxItem* item = Lookup([&](const UxItem& i) { return i.idName == idName; });
  if (!item) engine::Log::Error("Элемент <b>" + std::string(idName) + "</b> не существует");
  return item;
}

void UxItem::Describe(engine::Inspector& out) const {
  out.Add("idName", idName);
  out.Add("num", num);
  out.Add("objs", static_cast<int>(objs.size()));
}

}  // namespace app
