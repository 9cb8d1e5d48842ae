// The world: every scene object, the scenes, templates, the clock, input, the random source,
// the settings store, resources, routines and the frame loop. One per app (and one per test).
// Layers above the engine keep their process-wide state as world services (Service<T>), so a
// new world starts clean.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/scene/Clock.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/store/SettingsStore.h"

namespace engine {

class Resources;

// Where a frame hook runs within World::Step.
enum class FramePhase {
  Early,       // after the clock advanced, before any update: input dispatch, queued work
  Update,      // after component updates and routines: tweens, per-frame streams
  Late,        // after late updates
  EndOfFrame,  // after end-of-frame routines, before deferred destruction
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

  explicit World(std::uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The most recently created world still alive: for the static lookups of the app's widgets.
  static World& Current();
  static bool HasCurrent();

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  Input& GetInput() { return input_; }
  Random& GetRandom() { return random_; }
  SettingsStore& Store() { return *store_; }
  void SetStore(std::unique_ptr<SettingsStore> store);
  Resources& GetResources() { return *resources_; }
  void SetResources(std::unique_ptr<Resources> resources);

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

  // A world-wide instance of T, made on first use as T(World&) and destroyed with the world
  // after every object. References stay valid for the world's life.
  template <class T>
  T& Service();


 private:
  friend class SceneObject;
  friend class Component;
  friend struct RoutineScheduler;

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

  Clock clock_;
  Input input_;
  Random random_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Resources> resources_;
  Vec2 canvasSize_{1080, 1920};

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
  std::array<SignalSource<>, 4> hooks_{SignalSource<>("frame hook"), SignalSource<>("frame hook"),
                                       SignalSource<>("frame hook"), SignalSource<>("frame hook")};

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;

  std::unique_ptr<struct RoutineScheduler> routines_;
};

template <class T>
std::vector<Found<T>> World::FindAll(bool includeTemplates) const {
  std::vector<Found<T>> out;
  for (Component* c : components_) {
    if (!c || c->destroying_) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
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
    if (auto* t = dynamic_cast<T*>(c)) {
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
