// Behaviour attached to a SceneObject. Override only the lifecycle steps you need:
//   OnAttach      at once when added to its object, in or out of a scene or build scope;
//                 for set-up that later siblings and children rely on (no lifecycle yet)
//   OnCreate      once, when the component joins a scene (after its scene finished building)
//   OnActivate    each time it becomes active and enabled
//   OnStart       once, before its first update, after its first activation
//   OnUpdate      every frame while active
//   OnLateUpdate  every frame, after all updates, routines and tweens
//   OnDeactivate  each time it stops being active and enabled (routines are stopped first)
//   OnDestroy     once, at the end of the frame in which it or its object was destroyed
//   OnFocusChanged  when the app loses or regains the focus, while active
// Components are owned by their SceneObject; hold Ref<T> to them, never raw pointers that
// outlive a frame. Objects outside every scene (templates) run no lifecycle at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/Routine.h"

namespace engine {

class Graphic;
class Inspector;
class SceneObject;
class Transform;
class World;

class Component : public Object {
 public:
  // The mark AddComponent leaves: which class the component was made as (ComponentAs).
  const void* Kind() const { return kind_; }

  ~Component() override = default;

  // Components come from size-class pools, so components made one after another sit side by
  // side in memory and the update loop walks them like an array.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const { return *world_; }
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled and not destroyed: the component hears its updates.
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Starts a routine under a name (names need not be unique). Its first step runs now.
  void StartRoutine(std::string name, Routine routine);
  void StartRoutine(Routine routine) { StartRoutine({}, std::move(routine)); }
  // Stops every running instance of `name` on this component.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // For other layers (subscriptions tied to this component): OnDeactivated is emitted after
  // each OnDeactivate, OnDestroyed once after OnDestroy. Both signals end with the destruction,
  // so a connection outliving it does nothing. Valid while the component lives.
  Signal<>& OnDeactivated();
  Signal<>& OnDestroyed();

  // Order in which components were created: the enumeration order of lookups.
  std::uint64_t CreationOrder() const { return creationOrder_; }

  // Adds the few values that say what state the component is in, for scene dumps and the
  // inspector overlay. Called on request only, never per frame; the default adds nothing.
  virtual void Describe(Inspector& out) const { (void)out; }

  // Whether frames without input would still change this component or what it shows: an
  // animation, a fade or a countdown under way. The host skips frames only while no updating
  // component says yes, so the default says yes; a component whose updates only follow input
  // or other state says no. Asked between frames, of live components that update.
  virtual bool NeedsFrames() const { return true; }
  // This component as a graphic, or null: the renderer asks every component each frame, and
  // this is cheaper than a dynamic_cast.
  virtual const Graphic* AsGraphic() const { return nullptr; }

 protected:
  virtual void OnAttach() {}
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  // The defaults mark the component as not needing the call, so the loop drops it; an
  // override must not call them.
  virtual void OnUpdate() { noUpdate_ = true; }
  virtual void OnLateUpdate() { noLateUpdate_ = true; }
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  virtual void OnFocusChanged(bool hasFocus) { (void)hasFocus; }

 private:
  friend class SceneObject;
  friend class World;

  // Brings live_ in line with the object's state, calling OnActivate or OnDeactivate.
  void SyncLive();
  void RunCreate();
  // Emits OnDeactivated, or OnDestroyed and then ends both signals.
  void NotifyListeners(bool destroyed);

  struct Signals {
    SignalSource<> deactivated{"component deactivated"};
    SignalSource<> destroyed{"component destroyed"};
  };
  Signals& EnsureSignals();
  std::unique_ptr<Signals> signals_;  // rarely used: made on first connection, off the hot line

  SceneObject* owner_ = nullptr;
  World* world_ = nullptr;  // the owner's, kept here so a hot update needs no second hop
  std::uint64_t creationOrder_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroying_ = false;
  bool startPending_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  const void* kind_ = nullptr;
};

}  // namespace engine

#include "platform/engine/scene/SceneObject.h"

namespace engine {
// `c` as a T, or null. A final class has no kind but its own, so its mark says it with one
// compare, where a dynamic_cast walks the classes and compares their names.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>)
    return c->Kind() == &kComponentKind<std::remove_const_t<T>> ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace engine
