// The simple pool: reuse of the first inactive child, copies of the template, the template
// itself handed out first, and the missing pool.
#include <gtest/gtest.h>

#include "app/core/UxSimplePool.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A pool "coins" on its own object, its first child an inactive copy of the "coin" template.
struct Simple {
  engine::World world;
  SceneObject* root = nullptr;
  SceneObject* first = nullptr;
  UxSimplePool* pool = nullptr;

  Simple() {
    world.RegisterTemplate("coin", [](engine::World& w, SceneObject* parent) -> SceneObject& {
      SceneObject& o = w.CreateObject("coin", parent);
      o.GetTransform().SetLocalScale({2, 2, 2});
      return o;
    });
    engine::World::BuildScope scope(world);
    root = &world.CreateObject("coins");
    pool = &root->AddComponent<UxSimplePool>();
    pool->namePool = "coins";
    first = world.Instantiate("coin", root);
    first->GetTransform().SetLocalPosition({9, 9, 0});
    first->SetActive(false);
  }
};

TEST(UxSimplePool, FirstTakeReturnsTheInactiveTemplateChildThenCopiesIt) {
  Simple s;
  EXPECT_EQ(s.pool->path.Get(), s.root);
  EXPECT_EQ(s.pool->templateObj.Get(), s.first);

  EXPECT_EQ(UxSimplePool::Take("coins", true), s.first);
  EXPECT_TRUE(s.first->ActiveSelf());

  SceneObject* copy = UxSimplePool::Take("coins", false);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, s.first);
  EXPECT_EQ(copy->Parent(), s.root);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(copy->ActiveSelf());  // as its template was
  EXPECT_EQ(s.root->Children().size(), 2u);
}

TEST(UxSimplePool, ReusesTheFirstInactiveChildWhateverMadeIt) {
  Simple s;
  ASSERT_EQ(UxSimplePool::Take("coins", true), s.first);
  SceneObject& handMade = s.world.CreateObject("handMade", s.root);
  handMade.SetActive(false);
  EXPECT_EQ(UxSimplePool::Take("coins", false), &handMade);
  EXPECT_FALSE(handMade.ActiveSelf());  // not asked to show: taken again next time
  EXPECT_EQ(UxSimplePool::Take("coins", true), &handMade);
  EXPECT_TRUE(handMade.ActiveSelf());
}

TEST(UxSimplePool, AMissingPoolOrAnUncopyableTemplateGivesNone) {
  Simple s;
  engine::LogCapture log;
  EXPECT_EQ(UxSimplePool::Take("gems", true), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Пула <b>gems</b> не существует"));

  SceneObject& bag = s.world.CreateObject("bag");
  bag.AddComponent<UxSimplePool>().namePool = "bag";
  EXPECT_EQ(UxSimplePool::Take("bag", true), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "У пула <b>bag</b> нет шаблона"));

  s.world.CreateObject("pebble", &bag);
  bag.GetComponent<UxSimplePool>()->templateObj.Reset();
  EXPECT_EQ(UxSimplePool::Take("bag", true), nullptr);  // an active, hand-built child: nothing to copy
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "not a template: pebble"));
}

}  // namespace
}  // namespace app
