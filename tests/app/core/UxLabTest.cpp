// The static helpers: text tables, scene-tree walks, template copies, seeded random draws,
// geometry and the language test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/core/UxExt.h"
#include "app/core/UxLab.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using Strings = std::vector<std::string>;

// Checks static helpers by comparing their results with tables of expected values or with small
// scene trees built for the purpose. Text and geometry cases need no world, while the tree, copy,
// random and language cases create one first, because those helpers work on its objects, its
// seeded generator or its language setting. Destruction is requested in one call and seen after
// the next world step.
struct ParseCase {
  std::string source;
  std::string separator;
  Strings tokens;
};

TEST(UxLabParseString, SplitsOnOneCharacterAndSkipsLeadingSpaces) {
  // Leading spaces of a token are dropped but inner and trailing ones stay, so "  a b ,c" gives "a
  // b " and "c". An empty token before a separator is kept, while an empty or blank remainder at
  // the end gives no token. A separator of two characters never splits, yet the dash does,
  // although it takes several bytes in UTF-8: the length is counted in characters.
  const std::vector<ParseCase> cases = {
      {"a,b", ",", {"a", "b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {"a, ", ",", {"a"}},
      {"  a b ,c", ",", {"a b ", "c"}},
      {"   ", ",", {}},
      {",", ",", {""}},
      {"  a,b", ",;", {"a,b"}},
      {"один—два", "—", {"один", "два"}},
      {"x y z", " ", {"x", "y", "z"}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(UxLab::ParseString(c.source, c.separator), c.tokens) << c.source;
}

TEST(UxLabParseString, EmptySourceLogsAnErrorAndGivesNothing) {
  // The capture has to exist before the call, or the logged error would be missed.
  engine::LogCapture log;
  EXPECT_TRUE(UxLab::ParseString("", ",").empty());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Источник, пустая строка"));
}

struct TimeCase {
  float time;
  int kol;
  std::string text;
};

TEST(UxLabTimeString, FormatsEachForm) {
  // With kol 2, 125.5 s splits into 2 minutes, 5 seconds and 50 hundredths. Minutes are not folded
  // into hours, so 6000 s reads 100:00. With kol 0 the time is rounded to whole seconds, 2.5 going
  // up to 3, and the other kol values here print the plain number. Hundredths are rounded on their
  // own: 59.996 gives 100 of them and leaves the seconds at 59.
  const std::vector<TimeCase> cases = {
      {125.5f, 2, "02:05:50"}, {125.5f, 1, "02:05"}, {125.7f, 0, "126"},      {59.996f, 2, "00:59:100"},
      {6000.f, 1, "100:00"},   {5.f, 3, "5"},        {125.5f, -1, "125.5"},   {0.f, 2, "00:00:00"},
      {2.5f, 0, "3"},          {3599.f, 1, "59:59"}, {61.04f, 2, "01:01:04"}, {0.25f, 7, "0.25"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(UxLab::TimeString(c.time, c.kol), c.text) << c.time << " kol " << c.kol;
}

TEST(UxLabStringFloat, KeepsTheLeadingNumberOfDigitsAndPoints) {
  // Characters other than digits and points are skipped wherever they stand, so "-3,5" becomes
  // "35" with neither sign nor comma. The second point ends the number: "1.2.3" stops at "1.2",
  // and "..4" stops before its digit is reached.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ab12.5.7x", "12.5"},
      {"-3,5", "35"},
      {"1.2.3", "1.2"},
      {".5", ".5"},
      {"abc", ""},
      {"", ""},
      {"7", "7"},
      {"12.", "12."},
      {"$ 1 000.50", "1000.50"},
      {"..4", "."},
  };
  for (const auto& [source, number] : cases) EXPECT_EQ(UxLab::StringFloat(source), number) << source;
}

// root -> a (inactive) -> target, root -> b -> target: depth first finds a's child.
class UxLabTree : public ::testing::Test {
 protected:
  engine::World world;
  // Creation order fixes the sibling order, a before b, and the tests rely on it. Each parent must
  // also be declared above its children, because members are initialised in this order.
  SceneObject& root = world.CreateObject("root");
  SceneObject& a = world.CreateObject("a", &root);
  SceneObject& deep = world.CreateObject("target", &a);
  SceneObject& b = world.CreateObject("b", &root);
  SceneObject& shallow = world.CreateObject("target", &b);
};

TEST_F(UxLabTree, FindChildObjWalksDepthFirstIncludingSelfAndInactive) {
  a.SetActive(false);
  EXPECT_EQ(UxLab::FindChildObj(root.GetTransform(), "root"), &root);
  EXPECT_EQ(UxLab::FindChildObj(root.GetTransform(), "target"), &deep);
  EXPECT_EQ(UxLab::FindChildObj(b.GetTransform(), "target"), &shallow);
  EXPECT_EQ(UxLab::FindChildObj(root.GetTransform(), "Target"), nullptr);
  EXPECT_EQ(UxLab::FindChildObj(b.GetTransform(), "a"), nullptr) << "only the subtree is searched";
}

TEST_F(UxLabTree, DestroyAllChildSparesTheExceptionAndTakesEffectAtFrameEnd) {
  // The references turn empty when their object is destroyed, so they can be tested after the
  // step, when a raw pointer would dangle. The one to the grandchild shows that a whole branch
  // goes with its root.
  engine::Ref<SceneObject> refA(&a), refB(&b), refDeep(&deep);
  UxLab::DestroyAllChild(root.GetTransform(), &b);
  EXPECT_TRUE(refA) << "destruction waits for the end of the frame";
  world.Step(0.016f);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refDeep);
  ASSERT_TRUE(refB);
  EXPECT_EQ(root.Children(), std::vector<SceneObject*>{&b});

  // A null exception spares nobody, so the child left under b is removed as well.
  UxLab::DestroyAllChild(b.GetTransform(), nullptr);
  world.Step(0.016f);
  EXPECT_TRUE(b.Children().empty());
}

TEST_F(UxLabTree, FirstSublingGivesTheListIndexOfTheLowestSibling) {
  SceneObject& c = world.CreateObject("c", &root);
  // Under root the sibling indices are a 0, b 1 and c 2. The result is a position in the list
  // passed in, not a sibling index: a has the lowest index and stands at position 2.
  EXPECT_EQ(UxLab::FirstSubling({&c.GetTransform(), &b.GetTransform(), &a.GetTransform()}), 2);
  EXPECT_EQ(UxLab::FirstSubling({&b.GetTransform(), &c.GetTransform()}), 0);
  // Siblings of different parents may share an index: the first in the list wins.
  EXPECT_EQ(UxLab::FirstSubling({&c.GetTransform(), &shallow.GetTransform(), &deep.GetTransform()}), 1);

  engine::LogCapture log;
  EXPECT_EQ(UxLab::FirstSubling({}), -1);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(UxLabTree, NearestTransformToPointTakesTheLastWithinTheShrinkingBound) {
  // Both a and b end up 3 units from the origin, which sets up the tie. The child of a is placed
  // after a itself, because moving the parent later would carry the child along.
  a.GetTransform().SetPosition({3, 0, 0});
  b.GetTransform().SetPosition({0, 3, 0});
  deep.GetTransform().SetPosition({1, 1, 50});
  const std::vector<Transform*> ab = {&a.GetTransform(), &b.GetTransform()};
  // The first candidate shrinks the bound from 10 to 3, and the second, also at 3, still passes
  // because the comparison includes the bound.
  EXPECT_EQ(UxLab::NearestTransformToPoint(ab, {0, 0, 0}, 10, false), &b.GetTransform()) << "ties go to the later";
  EXPECT_EQ(UxLab::NearestTransformToPoint(ab, {0, 0, 0}, 3, false), &b.GetTransform()) << "the bound is inclusive";
  EXPECT_EQ(UxLab::NearestTransformToPoint(ab, {0, 0, 0}, 2.9f, false), nullptr);

  const std::vector<Transform*> withDeep = {&deep.GetTransform(), &a.GetTransform()};
  // With the flag set, depth is ignored and the deep object lies about 1.41 away, nearer than a at
  // 3. Without it the 50 units of depth count, its distance is about 50.02 and a wins.
  EXPECT_EQ(UxLab::NearestTransformToPoint(withDeep, {0, 0, 0}, 100, true), &deep.GetTransform());
  EXPECT_EQ(UxLab::NearestTransformToPoint(withDeep, {0, 0, 0}, 100, false), &a.GetTransform());
  EXPECT_EQ(UxLab::NearestTransformToPoint({}, {0, 0, 0}, 100, false), nullptr);
}

class UxLabSpawn : public ::testing::Test {
 protected:
  void SetUp() override {
    // Position, scale and rotation all differ from the neutral values, so a copy that kept any of
    // them from its template would fail the placement checks.
    world.RegisterTemplate("coin", [](engine::World& w, SceneObject* under) -> SceneObject& {
      SceneObject& o = w.CreateObject("Coin", under);
      o.GetTransform().SetLocalPosition({5, 6, 0});
      o.GetTransform().SetLocalScale({2, 2, 2});
      o.GetTransform().SetLocalEulerAngles({0, 0, 30});
      w.CreateObject("shine", &o);
      return o;
    });
    // The parent stands away from the origin so that local and world coordinates give different
    // numbers.
    parent.GetTransform().SetPosition({100, 200, 0});
  }
  engine::World world;
  SceneObject& parent = world.CreateObject("parent");
  const SceneObject& proto() { return *world.TemplatePrototype("coin"); }
};

TEST_F(UxLabSpawn, PlacesTheCopyLocallyOrInTheWorld) {
  SceneObject* local = UxLab::SpawnObj(proto(), &parent.GetTransform(), {1, 2, 0}, {3, 3, 3}, true);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->Parent(), &parent);
  EXPECT_NE(local, &proto());
  EXPECT_NE(local->Find("shine"), nullptr);
  EXPECT_EQ(local->GetTransform().LocalPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(local->GetTransform().LocalScale(), Vec3(3, 3, 3));
  EXPECT_EQ(local->GetTransform().LocalRotation(), engine::Quat(1, 0, 0, 0));

  // With the last argument false the position is a world position: (110, 220) less the parent's
  // (100, 200) leaves a local (10, 20).
  SceneObject* placed = UxLab::SpawnObj(proto(), &parent.GetTransform(), {110, 220, 0}, {1, 1, 1}, false);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetTransform().LocalPosition(), Vec3(10, 20, 0));
}

TEST_F(UxLabSpawn, ShortFormResetsThePlacementAndOtherObjectsAreRefused) {
  SceneObject* copy = UxLab::SpawnObj(proto(), &parent.GetTransform());
  ASSERT_NE(copy, nullptr);
  // A zero local position puts the copy exactly on its parent, hence the parent's world
  // coordinates here.
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(100, 200, 0));
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(copy->GetTransform().LocalRotation(), engine::Quat(1, 0, 0, 0));

  engine::LogCapture log;
  // An object built by hand has no template behind it, so both forms refuse it with null and log
  // its name.
  EXPECT_EQ(UxLab::SpawnObj(parent, nullptr), nullptr);
  EXPECT_EQ(UxLab::SpawnObj(parent, nullptr, {}, {1, 1, 1}, true), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "not a template: parent"));
}

TEST(UxLabRandom, MixListSwapsWithTheWholeRangeSoSomeOrdersAreLikelier) {
  // The helpers take no generator argument and draw from the current world, so one must exist
  // first. The fixed seed makes the counts below the same on every run.
  engine::World world(7);
  // Drawing j from the whole list gives 27 equally likely draw sequences over 6 orders: each
  // order turns up 4 or 5 times in 27, never the 1 in 6 of a uniform shuffle.
  std::map<std::vector<int>, int> seen;
  // Each of the 27 draw sequences is expected 1000 times, so an order reached by 4 of them turns
  // up about 4000 times and one reached by 5 about 5000. A uniform shuffle would put every order
  // near 4500, outside both bands of 250.
  const int runs = 27000;
  for (int i = 0; i < runs; ++i) {
    std::vector<int> list = {0, 1, 2};
    UxLab::MixList(list);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    const bool nearFour = std::abs(count - 4000) < 250, nearFive = std::abs(count - 5000) < 250;
    EXPECT_TRUE(nearFour || nearFive) << count;
  }
}

TEST(UxLabRandom, DrawsAreReproducibleBySeed) {
  // Each call starts a fresh world, so nothing carries over between draws. The shuffle, the picked
  // element and the ranged value all end up in one list, and a single comparison covers the three
  // kinds of draw.
  auto draw = [](std::uint32_t seed) {
    engine::World world(seed);
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    UxLab::MixList(list);
    list.push_back(UxLab::RandomElement(list));
    list.push_back(static_cast<int>(UxLab::GetRandValueInRange({0, 1000})));
    return list;
  };
  EXPECT_EQ(draw(3), draw(3));
  EXPECT_NE(draw(3), draw(4));
}

TEST(UxLabRandom, RandomElementReachesEveryElementAndEmptyListsGiveTheEmptyValue) {
  engine::World world;
  const Strings words = {"a", "b", "c"};
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[UxLab::RandomElement(words)];
  EXPECT_EQ(seen.size(), 3u);
  // An empty list gives the element type's default value: null for a pointer, 0 for a number and
  // an empty string for text.
  EXPECT_EQ(UxLab::RandomElement(std::vector<SceneObject*>{}), nullptr);
  EXPECT_EQ(UxLab::RandomElement(std::vector<int>{}), 0);
  EXPECT_EQ(UxLab::RandomElement(Strings{}), "");
}

TEST(UxLabRandom, RboolIsTheProbabilityOfTrueAndRangesStayInside) {
  engine::World world;
  int trues = 0, zeroTrues = 0;
  for (int i = 0; i < 4000; ++i) {
    EXPECT_TRUE(UxLab::Rbool(1));
    EXPECT_TRUE(UxLab::Rbool(5));
    EXPECT_FALSE(UxLab::Rbool(-0.1f));
    // A probability of 0 may still come out true when the draw is itself exactly 0, which is why
    // one hit in 4000 is tolerated below. Only a negative probability is required to fail on every
    // pass.
    zeroTrues += UxLab::Rbool(0);
    trues += UxLab::Rbool(0.25f);
    const float v = UxLab::GetRandValueInRange({-2, 3});
    EXPECT_TRUE(v >= -2 && v <= 3) << v;
  }
  EXPECT_LE(zeroTrues, 1);
  // A quarter of 4000 draws is 1000. The standard deviation is about 27, so a margin of 120 is
  // more than four of them.
  EXPECT_NEAR(trues, 1000, 120);
  EXPECT_EQ(UxLab::GetRandValueInRange({4, 4}), 4);
}

TEST(UxLabGeometry, AngleColourAndXY) {
  struct Case {
    engine::Vec2 a, b;
    float dop, degrees;
  };
  // The angle is that of the vector from the second point to the first, in degrees, with dop
  // added. For (5, 6) and (5, 5) the vector is (0, 1), so 90; for (1, 1) and the origin it is 45
  // plus 10, so 55.
  const std::vector<Case> cases = {
      {{1, 0}, {0, 0}, 0, 0},    {{5, 6}, {5, 5}, 0, 90},  {{-1, 0}, {0, 0}, 0, 180},
      {{0, -1}, {0, 0}, 0, -90}, {{1, 1}, {0, 0}, 10, 55}, {{-1, 0}, {0, 0}, -90, 90},
  };
  for (const Case& c : cases) EXPECT_NEAR(UxLab::AngleForTwoPoint(c.a, c.b, c.dop), c.degrees, 1e-4f);

  EXPECT_EQ(UxLab::Alpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_EQ(UxExt::XY({1, 2, 3}), engine::Vec2(1, 2));
}

TEST(UxLabLanguage, IsRuOnlyForRussian) {
  engine::World world;
  EXPECT_FALSE(UxLab::IsRu()) << "English until the host says otherwise";
  auto& language = device::SystemLanguage::Of(world);
  // Only the language part decides, whatever its case and whatever region or encoding follows it.
  for (const char* code : {"ru", "ru_RU.UTF-8", "RU-ru"}) {
    language.Set(code);
    EXPECT_TRUE(UxLab::IsRu()) << code;
  }
  // An empty code and the plain "C" locale name no language and count as not Russian.
  for (const char* code : {"en", "de", "zh_CN", "", "C"}) {
    language.Set(code);
    EXPECT_FALSE(UxLab::IsRu()) << code;
  }
}

}  // namespace
}  // namespace app
