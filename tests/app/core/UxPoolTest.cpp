// The named pools: creation from the template, reuse of free items, reserving, the ten-second
// idle clearing, destroy requests and clearing everything.
#include <gtest/gtest.h>

#include "app/core/UxPool.h"
#include "app/core/UxPoolItem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A scene with a UxPool of one pool "bullet" under "bullets"; the template sits away from the
// origin and scaled, so a copy's reset placement shows.
struct Pools {
  // The world owns the scene objects, so the two pointers below are plain views that stay valid
  // only while it lives.
  engine::World world;
  SceneObject* parent = nullptr;
  UxPool* pool = nullptr;

  // The age is in seconds of game time; 0 switches the idle clearing off.
  explicit Pools(float timeAutoClearPool = 30) {
    // The template must be registered before its prototype is looked up for the pool list below.
    world.RegisterTemplate("bullet", [](engine::World& w, SceneObject* p) -> SceneObject& {
      SceneObject& o = w.CreateObject("bullet", p);
      o.GetTransform().SetLocalPosition({5, 5, 0});
      o.GetTransform().SetLocalScale({3, 3, 3});
      o.AddComponent<UxPoolItem>();
      return o;
    });
    // The scope lasts until the constructor ends, so the pool component is not activated before
    // its age and its list of pools have been filled in.
    engine::World::BuildScope scope(world);
    parent = &world.CreateObject("bullets");
    pool = &world.CreateObject("pool").AddComponent<UxPool>();
    pool->timeAutoClearPool = timeAutoClearPool;
    pool->poolSetupList = {{"bullet", world.TemplatePrototype("bullet"), parent, {}}};
  }
  // Counts the items that the first pool keeps, in use or free. The list is static, so this reads
  // the pool of whichever world is current, and pools that a test appends do not disturb it.
  std::size_t Count() const { return UxPool::poolList().front().items.size(); }
  // Steps of 0.5 s add up exactly, so game times land on whole seconds.
  void RunTo(double t) { world.RunFor(static_cast<float>(t - world.GetClock().time), 0.5f); }
};

TEST(UxPool, HandsOutNewItemsWhileAllAreInUseAndReusesAFreedOneLastAmongItsSiblings) {
  Pools p;
  EXPECT_EQ(UxPool::Inst(), p.pool);
  UxPoolItem* a = UxPool::GetItem("bullet", true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->nameItem, "bullet");
  EXPECT_EQ(a->Owner().Parent(), p.parent);
  EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(a->isActive.Value());

  UxPoolItem* b = UxPool::GetItem("bullet", true);
  UxPoolItem* c = UxPool::GetItem("bullet", false);  // a new item is as its template: active
  EXPECT_NE(b, a);
  EXPECT_NE(c, b);
  EXPECT_TRUE(c->Owner().ActiveSelf());
  EXPECT_EQ(p.Count(), 3u);

  // Deactivating its object is how an item is given back: its isActive value follows, and the next
  // request takes it in place of making a fourth.
  a->Owner().SetActive(false);
  EXPECT_FALSE(a->isActive.Value());
  EXPECT_EQ(UxPool::GetItem("bullet", true), a);
  EXPECT_TRUE(a->Owner().ActiveSelf());
  // Index 2 is the last of three siblings. The item was created first, so being handed out again
  // has moved it behind the other two.
  EXPECT_EQ(a->Owner().SiblingIndex(), 2);
  EXPECT_EQ(p.Count(), 3u);
}

TEST(UxPool, AReservedItemStaysHiddenButIsNotHandedOutAgain) {
  Pools p;
  UxPoolItem* a = UxPool::GetItem("bullet", true);
  a->Owner().SetActive(false);
  // Passing false marks the item as taken without showing its object. Whether an item is free is
  // therefore decided by isActive and not by the object's own active flag, which is still false
  // here.
  EXPECT_EQ(UxPool::GetItem("bullet", false), a);
  EXPECT_FALSE(a->Owner().ActiveSelf());
  EXPECT_TRUE(a->isActive.Value());
  EXPECT_NE(UxPool::GetItem("bullet", true), a);
}

TEST(UxPool, AnUnknownPoolOrABrokenTemplateGivesNone) {
  Pools p;
  engine::LogCapture log;
  EXPECT_EQ(UxPool::GetItem("rocket", true), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Пула <b>rocket</b> не существует"));

  p.world.RegisterTemplate(
      "bare", [](engine::World& w, SceneObject* parent) -> SceneObject& { return w.CreateObject("bare", parent); });
  // The first added pool has a template without the item component and the second has no template,
  // so each reaches its own error. Both come after the bullet pool, which stays at the front.
  UxPool::poolList().push_back({"bare", p.world.TemplatePrototype("bare"), p.parent, {}});
  UxPool::poolList().push_back({"empty", nullptr, p.parent, {}});
  EXPECT_EQ(UxPool::GetItem("bare", true), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "У шаблона <b>bare</b> нет UxPoolItem"));
  EXPECT_EQ(UxPool::GetItem("empty", true), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "У пула <b>empty</b> нет шаблона"));
}

TEST(UxPool, TheTenSecondCheckDestroysItemsIdleForTheAgeButNotActiveOrExemptOnes) {
  Pools p;
  UxPoolItem* idle = UxPool::GetItem("bullet", true);
  UxPoolItem* busy = UxPool::GetItem("bullet", true);
  UxPoolItem* exempt = UxPool::GetItem("bullet", true);
  UxPoolItem* reserved = UxPool::GetItem("bullet", true);
  exempt->isNotDestroy = true;
  // These references empty themselves on destruction, so the checks below never touch an item that
  // has gone.
  engine::Ref<UxPoolItem> idleRef(idle), busyRef(busy), exemptRef(exempt), reservedRef(reserved);

  p.RunTo(85);
  // The idle time counts from this deactivation at 85 s, and reserving the item straight
  // afterwards does not start it anew.
  reserved->Owner().SetActive(false);
  ASSERT_EQ(UxPool::GetItem("bullet", false), reserved);  // reserved at 85, never shown
  // Checks fall on multiples of ten seconds. At 110 the reserved item has been hidden for 25 s, at
  // 120 for 35 s, so it goes at 120. The idle one, hidden at 100, reaches exactly 30 s at the
  // check at 130, which is enough.
  p.RunTo(100);
  idle->Owner().SetActive(false);
  exempt->Owner().SetActive(false);

  p.RunTo(129.5);
  EXPECT_TRUE(idleRef);
  EXPECT_FALSE(reservedRef) << "hidden since 85: old enough at the check at 120";
  p.RunTo(130);
  EXPECT_FALSE(idleRef);
  EXPECT_TRUE(busyRef);
  // Many more checks pass by 400 s, yet the item still in use and the exempt one remain, and they
  // are the two counted.
  p.RunTo(400);
  EXPECT_TRUE(busyRef);
  EXPECT_TRUE(exemptRef);
  EXPECT_EQ(p.Count(), 2u);
}

TEST(UxPool, NoClearingWithoutAnAgeOrWhileThePoolObjectIsInactive) {
  for (bool deactivatePool : {false, true}) {
    // The first pass has an active pool with age 0, the second a valid age with the pool object
    // switched off. In each pass only one condition prevents the clearing.
    Pools p(deactivatePool ? 30.f : 0.f);
    UxPoolItem* a = UxPool::GetItem("bullet", true);
    engine::Ref<UxPoolItem> ref(a);
    a->Owner().SetActive(false);
    if (deactivatePool) p.pool->Owner().SetActive(false);
    p.RunTo(200);
    EXPECT_TRUE(ref);
  }
}

TEST(UxPool, AgesAndChecksStandStillWhileTheTimeScaleIsZero) {
  Pools p;
  UxPoolItem* a = UxPool::GetItem("bullet", true);
  engine::Ref<UxPoolItem> ref(a);
  p.RunTo(5);
  a->Owner().SetActive(false);
  p.world.GetClock().timeScale = 0;
  // These 100 s add nothing to game time, which stays at 5. Had they counted, the item would have
  // been far past its age of 30 s.
  p.world.RunFor(100, 0.5f);
  EXPECT_TRUE(ref);
  p.world.GetClock().timeScale = 1;
  // At the check at 30 the item has been idle for 25 s of game time, and at 40 for 35 s.
  p.RunTo(39.5);
  EXPECT_TRUE(ref);  // idle since game time 5: old enough first at the check at 40
  p.RunTo(40);
  EXPECT_FALSE(ref);
}

TEST(UxPool, ClearAllDestroysEveryItemInUseOrNot) {
  Pools p;
  UxPoolItem* a = UxPool::GetItem("bullet", true);
  // The exemption holds against idle clearing only; clearing everything takes this item too.
  a->isNotDestroy = true;
  engine::Ref<UxPoolItem> ra(a), rb(UxPool::GetItem("bullet", true));
  UxPool::ClearAllPool();
  // The list is emptied at once, while the objects themselves last until the following step.
  EXPECT_EQ(p.Count(), 0u);
  p.world.Step(0.016f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
}

TEST(UxPool, DestroyItemTakesItOutOfItsPoolAndAStrayItemOnlyLosesItsMarker) {
  Pools p;
  UxPoolItem* a = UxPool::GetItem("bullet", true);
  engine::Ref<SceneObject> obj(&a->Owner());
  // The item leaves its pool's list immediately, so it cannot be handed out while its object waits
  // to be destroyed.
  a->DestroyItem();
  EXPECT_EQ(p.Count(), 0u);
  p.world.Step(0.016f);
  EXPECT_FALSE(obj);

  SceneObject& stray = p.world.CreateObject("stray");
  // No pool bears this name, so there is no list to leave. Only the component is removed and the
  // object lives on.
  stray.AddComponent<UxPoolItem>().nameItem = "nobody";
  stray.GetComponent<UxPoolItem>()->DestroyItem();
  p.world.Step(0.016f);
  EXPECT_EQ(stray.GetComponent<UxPoolItem>(), nullptr);
  EXPECT_FALSE(stray.IsDestroying());
}

TEST(UxPool, AFreeItemDestroyedByOtherCodeYieldsANewItem) {
  Pools p;
  UxPoolItem* a = UxPool::GetItem("bullet", true);
  UxPoolItem* b = UxPool::GetItem("bullet", true);
  a->Owner().SetActive(false);
  engine::Ref<UxPoolItem> gone(a);
  // The object is destroyed without telling the pool, whose list still holds an entry for it. The
  // next request has to pass over that dead entry.
  a->Owner().Destroy();
  p.world.Step(0.016f);
  ASSERT_FALSE(gone);
  UxPoolItem* next = UxPool::GetItem("bullet", true);
  EXPECT_NE(next, b);
  // The dead entry no longer counts: what remains is b and the new item.
  EXPECT_EQ(p.Count(), 2u);
  b->Owner().SetActive(false);
  EXPECT_EQ(UxPool::GetItem("bullet", true), b);
}

}  // namespace
}  // namespace app
