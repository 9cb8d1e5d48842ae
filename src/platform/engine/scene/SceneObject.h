// A node of the scene: name, active flag, parent and children in sibling order, a Transform
// and components. Owned by the World; hold Ref<SceneObject> across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;
class World;

// A component class's mark, left by AddComponent: one address per class, whichever file asks.
template <class T>
inline constexpr char kComponentKind = 0;
// `c` as a T, or null (Component.h).
template <class T>
T* ComponentAs(Component* c);

class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& GetWorld() const { return world_; }
  // The scene this object belongs to; null for templates.
  Scene* GetScene() const { return scene_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  // Moves under `parent` (null: a root of this object's scene), as the last sibling.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A descendant by a path of child names, "panel/button"; null when there is none.
  SceneObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->kind_ = &kComponentKind<T>;
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The template this object is the prototype or a copy of (its root only); empty otherwise.
  const std::string& TemplateName() const { return templateName_; }

  // Destroys this object and its subtree at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroying_; }

 private:
  friend class World;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  void RefreshActive();
  void SetSceneRecursive(Scene* scene);
  // The list this object stands in: its parent's children, its scene's roots, or the templates.
  std::vector<SceneObject*>& SiblingList();
  void DetachFromParentOrScene();
  void AttachToParentOrScene(SceneObject* parent);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World& world_;
  std::string name_;
  std::string templateName_;
  Transform transform_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool held_ = false;  // built inside a build scope that has not closed yet
  bool destroying_ = false;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_ && scene_) return;
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (SceneObject* child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
