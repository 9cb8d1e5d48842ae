// A named, numbered list of scene objects that screens look up by name and number instead of
// holding references. Found items are cached per world (listObject). Leans on World lookups.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

// Owned by the scene. Get's results are valid while the item's object lives; the cache holds
// weak handles, so a destroyed item reads as absent and is searched for again.
class UxItem : public engine::Component {
 public:
  std::string idName;
  int num = 0;
  std::vector<engine::Ref<engine::SceneObject>> objs;

  // The item with that name and number, from the cache or by a search of the loaded scenes;
  // logs an error and answers none when there is none.
  static UxItem* Get(std::string_view idName, int num);
  static UxItem* Get(std::string_view idName);
  // The T on objs[number]; none, silently, for an index outside the list or an object
  // without a T.
  template <class T>
  T* Get(int number) const;

  // The current world's cache of found items, in the order they were found; never shrinks.
  static std::vector<engine::Ref<UxItem>>& listObject();

  void Describe(engine::Inspector& out) const override;

 private:
  // Where a failed Get<T> would report; it writes nothing.
  void Log(std::string_view obj, std::string_view color) const {
    (void)obj;
    (void)color;
  }
};

template <class T>
T* UxItem::Get(int number) const {
  if (number >= 0 && number < static_cast<int>(objs.size())) {
    engine::SceneObject* obj = objs[static_cast<std::size_t>(number)].Get();
    if (T* found = obj ? obj->GetComponent<T>() : nullptr) return found;
    Log(idName + " не имеет " + typeid(T).name(), "ff6666");
    return nullptr;
  }
  Log(idName + " _ " + std::to_string(number) + " > элементов в списке " + std::to_string(objs.size()), "ff6666");
  return nullptr;
}

}  // namespace app
