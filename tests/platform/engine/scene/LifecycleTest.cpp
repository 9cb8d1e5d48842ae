// Lifecycle order across activation, deactivation and destruction of nested objects; weak
// references; build scopes; lookups with and without templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene/World.h"

using namespace engine;

namespace {

// Recorders are built by AddComponent without arguments, so they reach the running test's journal
// through this global. It is null outside SetUp and TearDown.
std::vector<std::string>* gJournal = nullptr;

// Writes every lifecycle call to the journal as "<object>.<Step>".
class Recorder : public Component {
 public:
  // Counted apart from the journal, so that the expected step lists do not grow with the number of
  // frames.
  int updates = 0;
  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }
  void OnStart() override { Note("Start"); }
  void OnUpdate() override { ++updates; }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnDestroy() override { Note("Destroy"); }

 private:
  void Note(const char* step) {
    // The fixture's members end in reverse order, journal before world. TearDown has cleared the
    // pointer by then, so a lifecycle call made while the world ends is dropped instead of written
    // to a dead vector.
    if (gJournal) gJournal->push_back(Name() + "." + step);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gJournal = &journal; }
  void TearDown() override { gJournal = nullptr; }
  // Hands over the steps and leaves the journal empty, so each check sees just what happened since
  // the last Take. A bare call discards the steps of the set-up.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  World world;
  std::vector<std::string> journal;
};

using Steps = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesActivatesAndStartsBeforeTheFirstUpdate) {
  SceneObject& a = world.CreateObject("a");
  auto& r = a.AddComponent<Recorder>();
  // Both steps ran inside AddComponent, before any frame. OnStart waits for the next Step and runs
  // ahead of that frame's update, so updates is already 1 below.
  EXPECT_EQ(Take(), (Steps{"a.Create", "a.Activate"}));
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.Start"}));
  EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDeactivatesTheSubtreeTopDownAndReactivationRepeats) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent);
  SceneObject& grandchild = world.CreateObject("grandchild", &child);
  parent.AddComponent<Recorder>();
  child.AddComponent<Recorder>();
  grandchild.AddComponent<Recorder>();
  world.Step(0.016f);
  Take();

  parent.SetActive(false);
  EXPECT_EQ(Take(), (Steps{"parent.Deactivate", "child.Deactivate", "grandchild.Deactivate"}));
  // Deactivating the parent leaves the child's own flag on; what changes is the combined state,
  // which needs the ancestors to be active too.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  child.SetActive(false);  // inside an inactive parent: nobody hears anything
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  // The child's own flag is off now, so the activation stops there and does not reach the
  // grandchild either.
  EXPECT_EQ(Take(), (Steps{"parent.Activate"}));
  child.SetActive(true);
  // The grandchild's flag was never touched, so it comes back together with its parent.
  EXPECT_EQ(Take(), (Steps{"child.Activate", "grandchild.Activate"}));
  world.Step(0.016f);
  EXPECT_TRUE(Take().empty()) << "start runs only once";
}

TEST_F(LifecycleTest, AnObjectBuiltInactiveIsCreatedButStartsOnlyAfterItsFirstActivation) {
  SceneObject& a = world.CreateObject("a");
  a.SetActive(false);
  auto& r = a.AddComponent<Recorder>();
  world.Step(0.016f);
  // OnCreate does not depend on activity, but the frame brought neither a start nor an update.
  EXPECT_EQ(Take(), (Steps{"a.Create"}));
  a.SetActive(true);
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.Activate", "a.Start"}));
  // Of the two frames just the second counts, the first having run while the object was inactive.
  EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, DisablingAComponentDeactivatesOnlyIt) {
  SceneObject& a = world.CreateObject("a");
  auto& r = a.AddComponent<Recorder>();
  world.Step(0.016f);
  Take();
  r.SetEnabled(false);
  world.Step(0.016f);
  EXPECT_EQ(Take(), (Steps{"a.Deactivate"}));
  // The one update is from the frame before the component was disabled; the object itself stays
  // active.
  EXPECT_EQ(r.updates, 1);
  EXPECT_TRUE(a.ActiveInHierarchy());
}

TEST_F(LifecycleTest, BuildScopeCreatesEveryComponentBeforeActivatingAny) {
  {
    // Holds lifecycle calls back until its destructor runs at the closing brace, so the inner
    // block is what triggers them.
    World::BuildScope scope(world);
    SceneObject& a = world.CreateObject("a");
    a.AddComponent<Recorder>();
    SceneObject& b = world.CreateObject("b", &a);
    b.AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "nothing runs while the scope is open";
  }
  // With creation finished for the whole group first, an OnActivate can count on the other
  // components having been created, including those on children.
  EXPECT_EQ(Take(), (Steps{"a.Create", "b.Create", "a.Activate", "b.Activate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent);
  auto& pr = parent.AddComponent<Recorder>();
  child.AddComponent<Recorder>();
  // Weak references to the parent, its component and its child, since the plain references must
  // not be used once the frame below has ended.
  Ref<SceneObject> parentRef(&parent);
  Ref<Recorder> recorderRef(&pr);
  Ref<SceneObject> childRef(&child);
  world.Step(0.016f);
  Take();

  parent.Destroy();
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  // Destroy just marks the object: even OnDeactivate waits for the end of the frame.
  EXPECT_TRUE(Take().empty());
  world.Step(0.016f);
  // The whole subtree is deactivated before any of it is destroyed, and in both passes the parent
  // comes before the child.
  EXPECT_EQ(Take(), (Steps{"parent.Deactivate", "child.Deactivate", "parent.Destroy", "child.Destroy"}));
  EXPECT_FALSE(parentRef);
  // The child was never destroyed by name; it went with its parent.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  EXPECT_TRUE(world.ActiveScene().Roots().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  SceneObject& a = world.CreateObject("a");
  auto& r = a.AddComponent<Recorder>();
  Ref<Recorder> ref(&r);
  world.Destroy(r);
  world.Step(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(a.ActiveInHierarchy());
  // The journal was not emptied on the way, so this is the component's full life. A component
  // destroyed while active still hears its deactivation first.
  EXPECT_EQ(Take(), (Steps{"a.Create", "a.Activate", "a.Start", "a.Deactivate", "a.Destroy"}));
}

TEST_F(LifecycleTest, OnDestroyedIsEmittedAfterOnDestroyAndOnDeactivatedAfterEachDeactivation) {
  SceneObject& a = world.CreateObject("a");
  auto& r = a.AddComponent<Recorder>();
  int deactivations = 0;
  Connection deactivated = r.OnDeactivated().Connect([&] { ++deactivations; });
  // The listener writes to the same journal as the recorder, which makes its place relative to
  // OnDestroy visible.
  Connection destroyed = r.OnDestroyed().Connect([&] { journal.push_back("listener"); });
  a.SetActive(false);
  a.SetActive(true);
  a.SetActive(false);
  // Two switches to inactive gave two signals; the activation between them gave none.
  EXPECT_EQ(deactivations, 2);
  Take();
  a.Destroy();
  world.Step(0.016f);
  // The object was already inactive when destroyed, so no second Deactivate appears, and having
  // seen no frame while active it has no Start to take away.
  EXPECT_EQ(Take(), (Steps{"a.Destroy", "listener"}));
  EXPECT_FALSE(deactivated.Connected()) << "the component's signals end with it";
}

// Carries no behaviour; it is there to be looked up by type.
class Marker : public Component {};

TEST_F(LifecycleTest, LookupsSeeInactiveObjectsAndTemplatesUnlessAskedNotTo) {
  // The builder must pass the parent on to its root object and return that root. The Recorder in
  // it is there to show that registering stays silent.
  world.RegisterTemplate("proto", [](World& w, SceneObject* parent) -> SceneObject& {
    SceneObject& o = w.CreateObject("fromTemplate", parent);
    o.AddComponent<Marker>();
    o.AddComponent<Recorder>();
    return o;
  });
  EXPECT_TRUE(Take().empty()) << "a template runs no lifecycle";

  SceneObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Marker>();

  // By default the search takes in templates as well, and a null scene tells them apart from live
  // objects.
  auto all = world.FindAll<Marker>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].scene, nullptr) << "the template came first";
  EXPECT_EQ(all[1].component->Name(), "hidden");
  EXPECT_EQ(all[1].scene, &world.ActiveScene());

  // The argument leaves out templates alone: the inactive "hidden" is still found.
  auto loaded = world.FindAll<Marker>(false);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].component->Name(), "hidden");
  EXPECT_EQ(world.FindFirst<Marker>(false)->Name(), "hidden");

  SceneObject* copy = world.Instantiate("proto");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetScene(), &world.ActiveScene());
  // The copy is live and runs the steps its template never ran.
  EXPECT_EQ(Take(), (Steps{"fromTemplate.Create", "fromTemplate.Activate"}));
  // The template, "hidden" and the new copy.
  EXPECT_EQ(world.FindAll<Marker>().size(), 3u);
}

// A type of its own for the cache test, so components of the other tests cannot turn up in the
// lookup.
class Single : public Component {};

TEST_F(LifecycleTest, ACopyOfATemplateCopiesLikeItsPrototypeAndHandBuiltObjectsDoNot) {
  world.RegisterTemplate("card", [](World& w, SceneObject* parent) -> SceneObject& {
    SceneObject& o = w.CreateObject("card", parent);
    w.CreateObject("shine", &o);
    return o;
  });
  SceneObject& holder = world.CreateObject("holder");
  // Copies by reference to the prototype rather than by template name; the copy still remembers
  // which template it came from.
  SceneObject* first = world.Instantiate(*world.TemplatePrototype("card"), &holder);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TemplateName(), "card");
  EXPECT_EQ(first->Find("shine")->TemplateName(), "");  // only the copied root is marked

  // A copy of a copy works because the first one carries the template name "card".
  SceneObject* second = world.Instantiate(*first, &holder);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_NE(second->Find("shine"), nullptr);
  // The holder was built by hand and belongs to no template, so there is nothing to build a copy
  // from and the result is null.
  EXPECT_EQ(world.Instantiate(holder), nullptr);
}

TEST_F(LifecycleTest, InstanceCacheFindsTheFirstLoadedOneAndForgetsItOnceDestroyed) {
  using Inst = InstanceCache<Single>;
  world.RegisterTemplate("single", [](World& w, SceneObject* parent) -> SceneObject& {
    SceneObject& o = w.CreateObject("t", parent);
    o.AddComponent<Single>();
    return o;
  });
  EXPECT_EQ(Inst::Get(), nullptr) << "templates are skipped";
  SceneObject& first = world.CreateObject("first");
  first.SetActive(false);
  first.AddComponent<Single>();
  world.CreateObject("second").AddComponent<Single>();
  // This lookup finds the first object, so the one after its destruction must notice that the
  // remembered component is gone and search again.
  EXPECT_EQ(&Inst::Get()->Owner(), &first) << "inactive ones count";
  first.Destroy();
  world.Step(0.016f);
  EXPECT_EQ(Inst::Get()->Name(), "second");
}

TEST(WorldCurrent, IsTheNewestLiveWorldWhateverOrderWorldsEndIn) {
  auto first = std::make_unique<World>();
  auto second = std::make_unique<World>();
  EXPECT_EQ(&World::Current(), second.get());
  first.reset();  // the older one ends first
  EXPECT_EQ(&World::Current(), second.get());
  auto third = std::make_unique<World>();
  third.reset();
  // Ending the newest world makes the next newest live one current. The first world is already
  // gone, so falling back to it would leave a dangling reference.
  EXPECT_EQ(&World::Current(), second.get());
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoad) {
  world.RegisterScene("next", [](World& w) { w.CreateObject("nextRoot").AddComponent<Recorder>(); });
  SceneObject& keep = world.CreateObject("keep");
  keep.AddComponent<Recorder>();
  // Moves the object to the persistent scene, which a scene load does not clear.
  world.MakePersistent(keep);
  world.CreateObject("gone").AddComponent<Recorder>();
  Take();
  ASSERT_TRUE(world.LoadScene("next"));
  // LoadScene does its work within the call, without a Step. The old scene is taken down before
  // the new one is built, and "keep" hears nothing at all. No frame has run, so there is no Start
  // either.
  EXPECT_EQ(Take(), (Steps{"gone.Deactivate", "gone.Destroy", "nextRoot.Create", "nextRoot.Activate"}));
  EXPECT_EQ(world.ActiveScene().Name(), "next");
  EXPECT_EQ(keep.GetScene(), &world.PersistentScene());
  EXPECT_TRUE(keep.ActiveInHierarchy());
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivationAtNinetyPercent) {
  // The last argument is the load time in seconds of the simulated load.
  world.RegisterScene(
      "slow", [](World& w) { w.CreateObject("slowRoot"); }, 0.5f);
  auto load = world.LoadSceneAsync("slow");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  world.RunFor(1.0f);
  // One second is twice the load time, so the data is in and progress stays at 0.9 until
  // activation is allowed.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  load->allowSceneActivation = true;
  world.Step(0.016f);
  EXPECT_TRUE(load->isDone);
  // Fatal on a mismatch, because the next line indexes the first root.
  ASSERT_EQ(world.ActiveScene().Roots().size(), 1u);
  EXPECT_EQ(world.ActiveScene().Roots()[0]->Name(), "slowRoot");
}

// An allowance given early still waits for the data; one withdrawn at 0.9 holds the scene again.
TEST_F(LifecycleTest, AsyncLoadComesInAtTheLaterOfItsDataAndItsAllowance) {
  world.RegisterScene(
      "slow", [](World& w) { w.CreateObject("slowRoot"); }, 0.5f);
  auto load = world.LoadSceneAsync("slow");
  ASSERT_TRUE(load);
  world.RunFor(0.25f);
  // Progress reaches 0.9 over the load time, so 0.25 s of 0.5 s gives 0.45. The tolerance covers
  // RunFor moving in whole frames.
  EXPECT_NEAR(load->progress, 0.45f, 0.02f);
  EXPECT_FALSE(load->isDone) << "allowed from the start, yet in before its data";
  // Brings the total to 0.55 s, past the 0.5 s the data needs.
  world.RunFor(0.3f);
  EXPECT_TRUE(load->isDone);

  auto held = world.LoadSceneAsync("slow");
  held->allowSceneActivation = false;
  world.RunFor(0.6f);
  held->allowSceneActivation = true;
  // The flag is looked at when a frame runs, so setting and clearing it between two frames has no
  // effect.
  held->allowSceneActivation = false;  // withdrawn before a frame saw it
  world.RunFor(0.5f);
  EXPECT_FALSE(held->isDone);
  EXPECT_FLOAT_EQ(held->progress, 0.9f);
  // A scene name that was never registered gives null instead of a load that cannot finish.
  EXPECT_EQ(world.LoadSceneAsync("nowhere"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionAndFindWalksNames) {
  SceneObject& a = world.CreateObject("a");
  a.GetTransform().SetLocalPosition({100, 0, 0});
  a.GetTransform().SetLocalScale({2, 2, 1});
  SceneObject& b = world.CreateObject("b");
  b.GetTransform().SetLocalPosition({150, 50, 0});
  b.SetParent(&a);
  // The parent sits at x 100 with scale 2, so world x 150 becomes (150 - 100) / 2 = 25 locally.
  // World y stays 50, which is 25 in local units.
  EXPECT_NEAR(b.GetTransform().LocalPosition().x, 25.f, 1e-4f);
  EXPECT_NEAR(b.GetTransform().Position().y, 50.f, 1e-4f);
  SceneObject& c = world.CreateObject("c", &b);
  // The path starts at the children of the object searched and does not include its own name; a
  // part that matches nothing gives null.
  EXPECT_EQ(a.Find("b/c"), &c);
  EXPECT_EQ(a.Find("b/x"), nullptr);
  // Once "b" has a parent it must leave the list of roots, so "a" alone remains.
  EXPECT_EQ(world.ActiveScene().Roots().size(), 1u);
}

}  // namespace
