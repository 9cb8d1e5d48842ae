// The world: every scene object, the scenes, templates, the lifecycle, the frame phases, the
// clock and the random source, over the platform it was handed at construction. One per app
// (and one per test). Everything else (input, resources, routines, the layers above the
// engine) keeps its per-world state as world services (Service<T>), so a new world starts clean.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/core/Random.h"
#include "platform/engine/scene/Clock.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Platform.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/store/SettingsStore.h"

namespace engine {

// Where a frame hook runs within World::Step.
enum class FramePhase {
  Early,               // after the clock advanced, before any update: input dispatch, queued work
  Routines,            // after component updates: the routines' pass
  Update,              // after the routines: tweens, per-frame streams
  Late,                // after late updates
  EndOfFrameRoutines,  // after the late hooks: routines waiting for the end of the frame
  EndOfFrame,          // after end-of-frame routines, before deferred destruction
  FrameEnd,            // last, after deferred destruction: what lasts one frame is cleared
};

template <class T>
struct Found {
  T* component;
  Scene* scene;  // null for templates
};

// An asynchronous scene load: progress climbs to 0.9 while loading, then waits there until
// activation is allowed; done once the new scene has replaced the old one.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  double startedAt = 0;
  float loadSeconds = 0;
};

class World {
 public:
  using SceneBuilder = std::function<void(World&)>;
  using TemplateFactory = std::function<SceneObject&(World&, SceneObject* parent)>;

  explicit World(Platform platform = {}, std::uint32_t seed = 1);
  explicit World(std::uint32_t seed) : World(Platform{}, seed) {}
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The most recently created world still alive: for the static lookups of the app's widgets.
  static World& Current();
  static bool HasCurrent();

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  Random& GetRandom() { return random_; }
  const Platform& GetPlatform() const { return platform_; }
  SettingsStore& Store() { return *platform_.store; }

  // The reference canvas, in canvas units: world units of the UI, origin bottom left.
  Vec2 CanvasSize() const { return canvasSize_; }
  // Pointer points are canvas points already; kept as the one place to change if a camera moves.
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return screen; }

  // ---- objects ----
  // Creates an object under `parent`, or as a root of the active scene.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Creates a root object of `scene`; a null scene makes a template object.
  SceneObject& CreateRoot(std::string name, Scene* scene);
  // Moves a root object into the persistent scene, which scene loads leave alone.
  void MakePersistent(SceneObject& root);
  void Destroy(SceneObject& object) { object.Destroy(); }
  void Destroy(Component& component);

  // While a build scope is open, objects created in it run no lifecycle; when the outermost
  // scope closes, every new component hears OnCreate, then the active ones OnActivate.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // ---- scenes ----
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  void RegisterScene(std::string name, SceneBuilder builder, float loadSeconds = 0);
  // Replaces the active scene at once (its objects are destroyed now, not at frame end).
  bool LoadScene(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);

  // ---- templates: a factory plus one prototype outside every scene, seen by lookups ----
  void RegisterTemplate(std::string name, TemplateFactory factory);
  SceneObject* TemplatePrototype(std::string_view name);
  // Builds a copy under `parent` (or as a root of the active scene); null for an unknown name.
  SceneObject* Instantiate(std::string_view name, SceneObject* parent = nullptr);
  // The same, for the template that `prototype` is the prototype or a copy of; null, logged,
  // for any other object.
  SceneObject* Instantiate(const SceneObject& prototype, SceneObject* parent = nullptr);

  // ---- lookups, in creation order, active and inactive ----
  template <class T>
  std::vector<Found<T>> FindAll(bool includeTemplates = true) const;
  template <class T>
  T* FindFirst(bool includeTemplates = true) const;

  // ---- frame ----
  void Step(float realSeconds);
  // Steps frames of `step` seconds until `seconds` have passed.
  void RunFor(float seconds, float step = 1.f / 60.f);
  // Runs `hook` in `phase` of every frame while the token lives, after the phase's hooks
  // connected before it; connected during its phase's pass, it first runs the next frame. An
  // exception from a hook is logged and the phase goes on.
  Connection AddFrameHook(FramePhase phase, std::function<void()> hook);

  // ---- idle frames ----
  // What changes with time outside the components (routines, tweens, streams) says when it
  // next needs a frame while the token lives: `nextFrameAt` lowers the time it is handed to
  // its own, in the clock's realtime (now or earlier: the next frame). Asked between frames.
  Connection AddWakeSource(std::function<void(double& nextFrameAt)> lower);
  // The clock's realtime before which frames without input would change nothing: now when
  // the next frame matters, infinity when nothing is pending.
  double QuietUntil() const;
  // `realSeconds` pass without a frame: the host slept through frames that changed nothing.
  void SkipTime(double realSeconds) { clock_.Skip(realSeconds); }
  // Ends the host's idle wait now, so work handed over from another thread runs in the next
  // frame rather than after the wait. Any thread; nothing happens while no host listens.
  void Wake() const;
  // The host's wake-up while it runs (empty: none), set on the main thread; it is called from
  // any thread, under a lock that SetWaker takes too, so it is never called once cleared.
  void SetWaker(std::function<void()> waker);

  // ---- focus ----
  // Whether the app has the focus; it starts with it. A change is delivered to every live
  // component in creation order; setting the same value again delivers nothing.
  void SetFocus(bool hasFocus);
  bool HasFocus() const { return hasFocus_; }

  // A world-wide instance of T, made on first use as T(World&) and destroyed with the world
  // after every object. References stay valid for the world's life.
  template <class T>
  T& Service();
  // The instance of T if one was made; null otherwise. Never makes one.
  template <class T>
  T* ExistingService() {
    return static_cast<T*>(FindService(std::type_index(typeid(T))));
  }

  // Runs one call into a component or a hook: an exception is logged, naming `what` and the
  // component's object, and goes no further, so one faulty component cannot end the frame.
  template <class F>
  static void Guard(const char* what, const Component* component, F&& call) {
    try {
      call();
    } catch (...) {
      ReportFault(what, component);
    }
  }
  // Logs the exception being handled as Guard does; call it only inside a catch block.
  static void ReportFault(const char* what, const Component* component);

 private:
  friend class SceneObject;
  friend class Component;

  struct SceneEntry {
    SceneBuilder builder;
    float loadSeconds;
  };
  struct ServiceSlot {
    std::shared_ptr<void> instance;
  };

  SceneObject& CreateIn(std::string name, Scene* scene, SceneObject* parent);
  void RegisterComponent(Component& c);
  void PurgeDestroyed();
  void QueueStart(Component& c);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void ProcessDestroyQueue();
  void CompactLists();
  void RunUpdates(std::vector<Component*>& list, bool late);
  void RunHooks(FramePhase phase);
  void RunStarts();
  void UpdateLoads();
  void ActivateLoadedScene(const std::string& name);
  void CloseBuildScope();
  // Runs OnCreate and activation for a subtree that has just joined a scene.
  void CreateHeldLifecycle(SceneObject& root);
  void DestroyAllObjects();
  void* FindService(std::type_index type);
  void AddService(std::type_index type, std::shared_ptr<void> instance);

  Platform platform_;
  Clock clock_;
  Random random_;
  Vec2 canvasSize_{1080, 1920};
  bool hasFocus_ = true;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::uint64_t nextCreationOrder_ = 0;
  int buildDepth_ = 0;
  bool listsDirty_ = false;
  std::vector<Ref<SceneObject>> heldObjects_;
  std::vector<SceneObject*> templateRoots_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::map<std::string, SceneEntry, std::less<>> sceneBuilders_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;

  std::map<std::string, TemplateFactory, std::less<>> templates_;
  std::map<std::string, Ref<SceneObject>, std::less<>> prototypes_;

  // One signal per FramePhase, in the enum's order.
  std::array<SignalSource<>, 7> hooks_{SignalSource<>("frame hook"), SignalSource<>("frame hook"),
                                       SignalSource<>("frame hook"), SignalSource<>("frame hook"),
                                       SignalSource<>("frame hook"), SignalSource<>("frame hook"),
                                       SignalSource<>("frame hook")};
  static_assert(static_cast<int>(FramePhase::FrameEnd) == 6, "one hook signal per frame phase");
  mutable SignalSource<double&> wakeSources_{"wake source"};
  mutable std::mutex wakerMutex_;
  std::function<void()> waker_;  // guarded by wakerMutex_

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
};

template <class T>
std::vector<Found<T>> World::FindAll(bool includeTemplates) const {
  std::vector<Found<T>> out;
  for (Component* c : components_) {
    if (!c || c->destroying_) continue;
    if (auto* t = ComponentAs<T>(c)) {
      Scene* scene = c->Owner().GetScene();
      if (!scene && !includeTemplates) continue;
      out.push_back({t, scene});
    }
  }
  return out;
}

template <class T>
T* World::FindFirst(bool includeTemplates) const {
  for (Component* c : components_) {
    if (!c || c->destroying_) continue;
    if (auto* t = ComponentAs<T>(c)) {
      if (!includeTemplates && !c->Owner().GetScene()) continue;
      return t;
    }
  }
  return nullptr;
}

template <class T>
T& World::Service() {
  if (void* found = FindService(std::type_index(typeid(T)))) return *static_cast<T*>(found);
  auto instance = std::make_shared<T>(*this);
  T& ref = *instance;
  AddService(std::type_index(typeid(T)), std::move(instance));
  return ref;
}

// The `Inst` accessor: the cached instance, or the first loaded one (inactive included),
// cached. Templates are skipped unless `includeTemplates`.
template <class T, bool includeTemplates = false>
class InstanceCache {
 public:
  static T* Get() {
    if (T* t = cached_.Get()) return t;
    if (!World::HasCurrent()) return nullptr;
    T* found = World::Current().FindFirst<T>(includeTemplates);
    cached_ = Ref<T>(found);
    return found;
  }
  static void Set(T* t) { cached_ = Ref<T>(t); }

 private:
  static inline Ref<T> cached_;
};

}  // namespace engine
