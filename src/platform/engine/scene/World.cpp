// The frame loop, object creation and destruction, scenes, templates, services and the guard
// around every call into a component.
#include "platform/engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/engine/core/Log.h"
#include "platform/engine/store/SettingsStore.h"

namespace engine {

// ---------------------------------------------------------------- world

namespace {
// Live worlds, newest last: the current one is the newest still alive, whatever order
// worlds end in.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

// Both scenes live as long as the world. active_ and persistent_ point at heap objects held by
// scenes_, so they stay valid if that vector grows. Loading a scene refills and renames the main
// one instead of adding another.
World::World(Platform platform, std::uint32_t seed) : platform_(std::move(platform)), random_(seed) {
  if (!platform_.store) platform_.store = std::make_shared<MemoryStore>();
  auto main = std::make_unique<Scene>();
  main->name_ = "main";
  active_ = main.get();
  scenes_.push_back(std::move(main));
  auto persistent = std::make_unique<Scene>();
  persistent->name_ = "persistent";
  persistent->persistent_ = true;
  persistent_ = persistent.get();
  scenes_.push_back(std::move(persistent));
  LiveWorlds().push_back(this);
}

// Objects go before services, because tearing them down still calls into services, the routine
// scheduler for one. The world leaves the live list last, so it still counts as live during all of
// this.
World::~World() {
  DestroyAllObjects();
  // Services go in reverse order of creation: later ones may lean on earlier ones.
  while (!services_.empty()) services_.pop_back();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

World& World::Current() {
  assert(!LiveWorlds().empty() && "no world exists");
  return *LiveWorlds().back();
}

bool World::HasCurrent() { return !LiveWorlds().empty(); }

void World::ReportFault(const char* what, const Component* component) {
  std::string where = what;
  if (component) where += " on " + component->Name();
  Log::Thrown(where + " failed");
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  return CreateIn(std::move(name), parent ? parent->scene_ : active_, parent);
}

SceneObject& World::CreateRoot(std::string name, Scene* scene) { return CreateIn(std::move(name), scene, nullptr); }

// scene_ must be set before attaching, since a parentless object picks its root list by it. held_
// is fixed here and makes Attach put off creation and activation until the outermost build scope
// closes.
SceneObject& World::CreateIn(std::string name, Scene* scene, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *owned;
  objects_.push_back(std::move(owned));
  o.held_ = buildDepth_ > 0;
  if (o.held_) heldObjects_.emplace_back(&o);
  o.scene_ = scene;
  o.AttachToParentOrScene(parent);
  o.RefreshActive();
  return o;
}

// Works on roots only; children and objects already persistent are left alone. The object leaves
// its list before the scene changes, because that list is looked up through scene_. A template
// root also gets its components created here.
void World::MakePersistent(SceneObject& root) {
  if (root.parent_ || root.scene_ == persistent_) return;
  root.DetachFromParentOrScene();
  const bool wasInScene = root.scene_ != nullptr;
  root.SetSceneRecursive(persistent_);
  root.AttachToParentOrScene(nullptr);
  if (!wasInScene) CreateHeldLifecycle(root);
  root.RefreshActive();
}

// Every component starts out in both update lists; RunUpdates drops it from one when its flag says
// that call is not needed. The order number lets CreateHeldLifecycle create components in the
// order they were attached.
void World::RegisterComponent(Component& c) {
  c.creationOrder_ = nextCreationOrder_++;
  components_.push_back(&c);
  updaters_.push_back(&c);
  lateUpdaters_.push_back(&c);
}

void World::PurgeDestroyed() {
  // One pass for a whole batch of destroyed components; slots become null and are compacted
  // at the end of the frame, so loops that are walking these lists stay valid.
  listsDirty_ = true;
  auto purge = [](std::vector<Component*>& list) {
    for (Component*& c : list)
      if (c && c->destroying_) c = nullptr;
  };
  purge(components_);
  purge(updaters_);
  purge(lateUpdaters_);
  purge(pendingStart_);
}

void World::QueueStart(Component& c) {
  c.startPending_ = true;
  pendingStart_.push_back(&c);
}

// ---- build scopes

World::BuildScope::BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }
World::BuildScope::~BuildScope() { world_.CloseBuildScope(); }

// Only the outermost scope does the work; with two nested scopes the inner one just takes the
// depth from 2 to 1.
void World::CloseBuildScope() {
  if (--buildDepth_ > 0) return;
  std::vector<Ref<SceneObject>> held;
  // Taken out first: the depth is 0 now, so objects made by the callbacks below are not held, and
  // a callback that opens a scope of its own starts with an empty list.
  held.swap(heldObjects_);
  for (auto& ref : held)
    if (SceneObject* o = ref.Get()) o->held_ = false;
  // Every component first hears that it exists, then the active ones that they are active.
  std::vector<Component*> fresh;
  // References that read null belong to objects destroyed inside the scope, such as the holder in
  // Instantiate. Components without a scene are passed over: templates stay uncreated.
  for (auto& ref : held)
    if (SceneObject* o = ref.Get())
      for (auto& c : o->components_)
        if (!c->created_ && o->scene_) fresh.push_back(c.get());
  for (Component* c : fresh) c->RunCreate();
  for (Component* c : fresh) c->SyncLive();
}

// Creates the components of the whole subtree but does not activate them; callers follow up with
// RefreshActive. The walk goes by hierarchy, so the sort is what restores attachment order.
void World::CreateHeldLifecycle(SceneObject& root) {
  std::vector<Component*> fresh;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_)
      if (!c->created_) fresh.push_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  std::sort(fresh.begin(), fresh.end(), [](auto* a, auto* b) { return a->creationOrder_ < b->creationOrder_; });
  for (Component* c : fresh) c->RunCreate();
}

// ---- destruction

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  componentDestroyQueue_.emplace_back(&component);
}

// The flag is set first, because PurgeDestroyed finds the component by it. OnDestroy is called
// just for components that were created, and after deactivation. The lists hold raw pointers, so
// they are purged before the component is freed.
void World::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  c.SyncLive();
  c.StopAllRoutines();
  if (c.created_) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
  c.NotifyListeners(true);
  PurgeDestroyed();
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);  // frees the component
}

void World::DestroyNow(SceneObject& root) {
  if (root.destroying_) return;
  // Mark the subtree first, so that deactivation runs once, top down.
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  // The root's flag alone makes RefreshActive switch off the subtree, since children derive their
  // state from their parent.
  root.destroying_ = true;
  root.RefreshActive();
  for (SceneObject* o : order) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      c->destroying_ = true;
      c->SyncLive();
    }
  }
  for (SceneObject* o : order)
    for (auto& c : o->components_) {
      c->StopAllRoutines();
      if (c->created_) Guard("OnDestroy", c.get(), [&] { c->OnDestroy(); });
      c->NotifyListeners(true);
    }
  root.DetachFromParentOrScene();
  PurgeDestroyed();
  for (SceneObject* o : order) {
    o->MarkDead();
    for (auto& c : o->components_) c->MarkDead();
  }
  // Free in one sweep; the order vector keeps the set.
  std::sort(order.begin(), order.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const auto& p) { return std::binary_search(order.begin(), order.end(), p.get()); }),
                 objects_.end());
}

void World::ProcessDestroyQueue() {
  // Destruction may queue more destruction (OnDestroy destroying others): drain until empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Moved out before the loop, so handlers can queue more without disturbing it; the outer loop
    // picks those up. Objects go first, and a component freed with its object then reads null
    // below.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (SceneObject* o = ref.Get()) DestroyNow(*o);
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : comps)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
  }
}

void World::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto compact = [](std::vector<Component*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  };
  compact(components_);
  compact(updaters_);
  compact(lateUpdaters_);
}

void World::DestroyAllObjects() {
  std::vector<Ref<SceneObject>> roots;
  for (auto& s : scenes_)
    for (SceneObject* r : s->roots_) roots.emplace_back(r);
  for (SceneObject* r : templateRoots_) roots.emplace_back(r);
  for (auto& r : roots)
    if (SceneObject* o = r.Get()) DestroyNow(*o);
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  objects_.clear();
}

// ---- scenes

void World::RegisterScene(std::string name, SceneBuilder builder, float loadSeconds) {
  sceneBuilders_[std::move(name)] = {std::move(builder), loadSeconds};
}

bool World::LoadScene(std::string_view name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) {
    Log::Error("scene not found: " + std::string(name));
    return false;
  }
  ActivateLoadedScene(it->first);
  return true;
}

// Callers pass a name they have already found in sceneBuilders_. The Scene object stays the same
// and just changes its name, so pointers to it survive. The build scope closes after the builder
// returns, so components are normally created once the whole scene stands.
void World::ActivateLoadedScene(const std::string& name) {
  // The old scene's objects go now: the new scene must not meet them in its lookups.
  std::vector<Ref<SceneObject>> roots;
  for (SceneObject* r : active_->roots_) roots.emplace_back(r);
  for (auto& r : roots)
    if (SceneObject* o = r.Get()) DestroyNow(*o);
  active_->name_ = name;
  auto it = sceneBuilders_.find(name);
  BuildScope scope(*this);
  it->second.builder(*this);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) {
    Log::Error("scene not found: " + std::string(name));
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = it->first;
  load->startedAt = clock_.realtime;
  load->loadSeconds = it->second.loadSeconds;
  loads_.push_back(load);
  return load;
}

void World::UpdateLoads() {
  for (std::size_t i = 0; i < loads_.size();) {
    auto load = loads_[i];
    const double elapsed = clock_.realtime - load->startedAt;
    // With loadSeconds 2 and 0.5 elapsed, loaded is 0.25 and progress 0.225. Progress stops at 0.9
    // until activation is allowed; a load time of 0 or less counts as loaded at once, which also
    // avoids dividing by zero.
    const float loaded = load->loadSeconds <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed / load->loadSeconds));
    load->progress = 0.9f * loaded;
    if (loaded >= 1.f && load->allowSceneActivation) {
      // Removed before activation, since the builder may queue loads of its own. The next load
      // then sits at index i, so the loop continues without counting up.
      loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
      ActivateLoadedScene(load->sceneName);
      load->progress = 1;
      load->isDone = true;
      continue;
    }
    ++i;
  }
}

// ---- templates

void World::RegisterTemplate(std::string name, TemplateFactory factory) {
  if (SceneObject* old = TemplatePrototype(name)) DestroyNow(*old);
  SceneObject* proto = nullptr;
  {
    BuildScope scope(*this);
    // CreateObject takes over the parent's scene, so a holder without a scene makes what the
    // factory builds under it a template.
    SceneObject& holder = CreateRoot("", nullptr);
    proto = &factory(*this, &holder);
    proto->SetParent(nullptr, false);
    // Only after the prototype has moved out, or it would be destroyed along with the holder.
    DestroyNow(holder);
  }
  proto->templateName_ = name;
  prototypes_[name] = Ref<SceneObject>(proto);
  templates_[std::move(name)] = std::move(factory);
}

SceneObject* World::TemplatePrototype(std::string_view name) {
  auto it = prototypes_.find(name);
  return it == prototypes_.end() ? nullptr : it->second.Get();
}

// A copy is not cloned from the prototype; the factory runs again. The build scope closes on
// return, after templateName_ is set, so components created at that point can already read it.
SceneObject* World::Instantiate(std::string_view name, SceneObject* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    Log::Error("template not found: " + std::string(name));
    return nullptr;
  }
  BuildScope scope(*this);
  if (parent) {
    SceneObject& made = it->second(*this, parent);
    made.templateName_ = it->first;
    return &made;
  }
  // The factory is given a parent object, so a copy for the scene root is built under a temporary
  // one and then moved out with its local pose unchanged.
  SceneObject& holder = CreateRoot("", active_);
  SceneObject& made = it->second(*this, &holder);
  made.SetParent(nullptr, false);
  DestroyNow(holder);
  made.templateName_ = it->first;
  return &made;
}

SceneObject* World::Instantiate(const SceneObject& prototype, SceneObject* parent) {
  if (!prototype.TemplateName().empty()) return Instantiate(prototype.TemplateName(), parent);
  Log::Error("not a template: " + prototype.Name());
  return nullptr;
}

// ---- services

void* World::FindService(std::type_index type) {
  for (auto& [t, p] : services_)
    if (t == type) return p.get();
  return nullptr;
}

void World::AddService(std::type_index type, std::shared_ptr<void> instance) {
  services_.emplace_back(type, std::move(instance));
}

// ---- frame

Connection World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  return hooks_[static_cast<std::size_t>(phase)].Connect(std::move(hook));
}

Connection World::AddWakeSource(std::function<void(double& nextFrameAt)> lower) {
  return wakeSources_.Connect(std::move(lower));
}

void World::Wake() const {
  std::lock_guard lock(wakerMutex_);
  // Called under the lock, so once SetWaker has returned, the previous waker is not still running
  // on another thread.
  if (waker_) waker_();
}

void World::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(wakerMutex_);
  waker_ = std::move(waker);
}

// Answers now when the next frame has work, otherwise the earliest time a wake source asks for: at
// realtime 10, sources naming 12.5 and 11 give 11. Infinity means nothing is scheduled.
double World::QuietUntil() const {
  const double now = clock_.realtime;
  // Work the next frame does whatever happens: starts, destruction, a scene on its way.
  if (!pendingStart_.empty() || !destroyQueue_.empty() || !componentDestroyQueue_.empty() || !loads_.empty())
    return now;
  const auto busy = [](const std::vector<Component*>& list, bool late) {
    return std::any_of(list.begin(), list.end(), [late](const Component* c) {
      return c && c->live_ && c->started_ && !(late ? c->noLateUpdate_ : c->noUpdate_) && c->NeedsFrames();
    });
  };
  if (busy(updaters_, false) || busy(lateUpdaters_, true)) return now;
  double until = std::numeric_limits<double>::infinity();
  wakeSources_.Emit(until);
  return until > now ? until : now;  // NaN too: a frame is the safe answer
}

void World::RunHooks(FramePhase phase) { hooks_[static_cast<std::size_t>(phase)].Emit(); }

void World::RunStarts() {
  std::vector<Component*> starting;
  // Swapped out, so components queued by an OnStart wait for the next frame.
  starting.swap(pendingStart_);
  for (Component* c : starting) {
    if (!c) continue;
    c->startPending_ = false;
    if (!c->live_) {
      continue;  // started on its next activation
    }
    c->started_ = true;
    Guard("OnStart", c, [c] { c->OnStart(); });
  }
}

// The clock moves first, since loads and routines read it. Starts precede updates, so a component
// is not updated before its OnStart. Queued destruction comes after every update and routine pass,
// so an object passed to Destroy() normally lives through the rest of them; the lists are
// compacted after that, when no loop is walking them.
void World::Step(float realSeconds) {
  clock_.Advance(realSeconds);
  UpdateLoads();
  RunHooks(FramePhase::Early);
  RunStarts();
  RunUpdates(updaters_, false);
  RunHooks(FramePhase::Routines);
  RunHooks(FramePhase::Update);
  RunUpdates(lateUpdaters_, true);
  RunHooks(FramePhase::Late);
  RunHooks(FramePhase::EndOfFrameRoutines);
  RunHooks(FramePhase::EndOfFrame);
  ProcessDestroyQueue();
  CompactLists();
  RunHooks(FramePhase::FrameEnd);
}

void World::RunUpdates(std::vector<Component*>& list, bool late) {
  // Components added during the loop wait for the next frame (they have not started yet).
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->live_ || !c->started_) continue;
    if (late) {
      Guard("OnLateUpdate", c, [c] { c->OnLateUpdate(); });
      if (c->noLateUpdate_) list[i] = nullptr, listsDirty_ = true;
    } else {
      Guard("OnUpdate", c, [c] { c->OnUpdate(); });
      if (c->noUpdate_) list[i] = nullptr, listsDirty_ = true;
    }
  }
}

void World::SetFocus(bool hasFocus) {
  if (hasFocus == hasFocus_) return;
  hasFocus_ = hasFocus;
  // Components made while it is delivered hear the next change; destroyed ones leave null.
  for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->live_) continue;
    Guard("OnFocusChanged", c, [c, hasFocus] { c->OnFocusChanged(hasFocus); });
  }
}

// Rounds to the nearest whole step: 1 second in steps of 0.3 gives 3.33, hence 3 frames. The step
// must not be 0.
void World::RunFor(float seconds, float step) {
  // Counted in whole steps so that float sums do not add or drop a frame.
  const int frames = static_cast<int>(std::lround(seconds / step));
  for (int i = 0; i < frames; ++i) Step(step);
}

}  // namespace engine
