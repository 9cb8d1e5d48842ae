// Hierarchy, activation and component attachment of scene objects.
#include "platform/engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/World.h"

namespace engine {

// Keeps a tree of objects in which each stands in one list: its parent's children, its scene's
// roots or the world's templates. SiblingList picks that list from parent_ and scene_, so a move
// has to leave the old list before either changes. Activity is cached per object and pushed
// downwards by RefreshActive, which also tells the components. Destroy just queues; the world does
// the work at the end of the frame.
SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  MarkDead();
  components_.clear();
}

// OnAttach runs even on templates and held objects. Creation and activation are put off for them:
// CloseBuildScope catches up for held objects, CreateHeldLifecycle and RefreshActive for templates
// that enter a scene.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  c.world_ = &world_;
  components_.push_back(std::move(component));
  world_.RegisterComponent(c);
  World::Guard("OnAttach", &c, [&c] { c.OnAttach(); });
  if (scene_ && !held_ && !destroying_) {
    c.RunCreate();
    c.SyncLive();
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

// Relies on the parent's cached flag, so parents are refreshed before children. The early return
// prunes the walk: children depend on this flag, so if it stays the same they need no visit.
void SceneObject::RefreshActive() {
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool now = scene_ != nullptr && activeSelf_ && parentActive && !destroying_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!held_) {
    // Index loops: a component may add components or children while it hears the change.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->SyncLive();
  }
  const std::vector<SceneObject*> children = children_;
  for (SceneObject* child : children)
    if (child->parent_ == this) child->RefreshActive();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (SceneObject* c : children_) c->SetSceneRecursive(scene);
}

std::vector<SceneObject*>& SceneObject::SiblingList() {
  return parent_ ? parent_->children_ : scene_ ? scene_->roots_ : world_.templateRoots_;
}

void SceneObject::DetachFromParentOrScene() {
  std::vector<SceneObject*>& list = SiblingList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void SceneObject::AttachToParentOrScene(SceneObject* parent) {
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (scene_ != parent->scene_) SetSceneRecursive(parent->scene_);
  } else {
    SiblingList().push_back(this);
  }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  assert(parent != this && "an object cannot be its own parent");
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  const Vec3 worldPos = transform_.Position();
  const Quat worldRot = transform_.Rotation();
  const Vec3 worldScale = transform_.LossyScale();
  const bool wasInScene = scene_ != nullptr;
  DetachFromParentOrScene();
  AttachToParentOrScene(parent);
  transform_.MarkDirty();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3(1);
    // Divides by the parent's size and puts its sign back: world scale 6 under a parent scale of
    // -2 gives 6 / 2 * -1 = -3. The tiny floor avoids a division by zero.
    transform_.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-20f)) * glm::sign(parentScale));
  }
  // A template that enters a scene has uncreated components; they must be created before
  // RefreshActive makes them live.
  if (!wasInScene && scene_) world_.CreateHeldLifecycle(*this);
  RefreshActive();
}

int SceneObject::SiblingIndex() const {
  const std::vector<SceneObject*>& list = const_cast<SceneObject*>(this)->SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

// The index counts places after removal: of A, B, C, moving A to 1 leaves B, C and gives B, A, C.
void SceneObject::SetSiblingIndex(int index) {
  std::vector<SceneObject*>& list = SiblingList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// Follows the first child of each name and does not go back to a later namesake. An empty path
// yields the object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* c : at->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

void SceneObject::Destroy() {
  if (destroying_) return;
  world_.destroyQueue_.emplace_back(this);
}

}  // namespace engine
