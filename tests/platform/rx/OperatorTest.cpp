// The synchronous operators: filter, skip, map, pairs, first, take-while, do-on-subscribe.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace {

// Values are pushed through operator chains and the recorded results compared right away, since
// SetValue and OnNext run the chain and its handler before they return. A ReactiveProperty hands
// its current value to a new subscriber while a Subject starts with the next event, and the
// expected lists depend on that difference. The SubscriberCount checks show that an ended chain
// has let go of its source and is not merely silent. Holder is an empty component for a
// subscription to be tied to.
class Holder : public engine::Component {};

TEST(Operators, ChainSkipsTheCurrentValueFiltersMapsAndEndsWithTheComponent) {
  engine::World world;
  auto& owner = world.CreateObject("owner").AddComponent<Holder>();
  rx::ReactiveProperty<int> prop(10);
  std::vector<std::string> heard;
  // Skip drops the initial 10, the filter drops 11 and 13, and 12 and 14 arrive as text.
  prop.Skip(1)
      .Where([](int v) { return v % 2 == 0; })
      .Select([](int v) { return "#" + std::to_string(v); })
      .Subscribe([&](const std::string& s) { heard.push_back(s); })
      .AddTo(owner);
  for (int v : {11, 12, 13, 14}) prop.SetValue(v);
  owner.Owner().Destroy();
  world.Step(0.016f);
  // 16 is even, so it would show up as "#16" if the chain had outlived its owner.
  prop.SetValue(16);
  EXPECT_EQ(heard, (std::vector<std::string>{"#12", "#14"}));
  EXPECT_EQ(prop.SubscriberCount(), 0u);
}

TEST(Operators, PairwiseStartsWithTheSecondValueAndAForcedRepeatPairsAValueWithItself) {
  rx::ReactiveProperty<float> prop(1);
  std::vector<std::pair<float, float>> pairs;
  auto sub = prop.Pairwise().Subscribe([&](const auto& p) { pairs.push_back(p); });
  // The property already holds 1, so the notification is forced to get the pair {1, 1}. The
  // initial 1 has no predecessor and makes no pair.
  prop.SetValueAndForceNotify(1);
  prop.SetValue(3);
  EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{1, 1}, {1, 3}}));
}

TEST(Operators, FirstOfAPropertyTakesTheCurrentValueAndLetsGoOfTheSource) {
  rx::ReactiveProperty<int> prop(7);
  std::vector<int> heard;
  auto sub = prop.First().Subscribe([&](int v) { heard.push_back(v); });
  prop.SetValue(8);
  EXPECT_EQ(heard, (std::vector<int>{7}));
  EXPECT_EQ(prop.SubscriberCount(), 0u);
}

TEST(Operators, FirstOfAStreamTakesOneEventEvenWhenItsHandlerPublishesAgain) {
  rx::Subject<int> s;
  std::vector<int> heard;
  auto sub = s.First().Subscribe([&](int v) {
    heard.push_back(v);
    // Publishes from inside the first delivery. First must have ended by then, or the handler
    // would hear 2, publish 3 and go on without end.
    s.OnNext(v + 1);
  });
  s.OnNext(1);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(Operators, TakeWhileStopsAtTheFirstFailingValueWithoutDeliveringIt) {
  rx::Subject<int> s;
  std::vector<int> heard;
  auto sub = s.TakeWhile([](int v) { return v < 3; }).Subscribe([&](int v) { heard.push_back(v); });
  // The last 1 would pass the test again, but the 3 before it has already ended the stream.
  for (int v : {1, 2, 3, 1}) s.OnNext(v);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(Operators, DisposingBeforeTheFirstValueEndsTheSubscription) {
  rx::Subject<int> s;
  int calls = 0;
  auto sub = s.First().Subscribe([&](int) { ++calls; });
  sub.Dispose();
  s.OnNext(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(s.SubscriberCount(), 0u);
}

// A toggle is set from the preference just before it is watched, so its first value is that.
TEST(Operators, DoOnSubscribeRunsBeforeEachSubscriptionIsMade) {
  rx::ReactiveProperty<bool> toggle(false);
  const bool preference = true;
  std::vector<bool> heard;
  auto stream = toggle.DoOnSubscribe([&] { toggle.SetValue(preference); });
  auto sub = stream.Subscribe([&](bool v) { heard.push_back(v); });
  EXPECT_EQ(heard, (std::vector<bool>{true}));
}

TEST(Operators, EachSubscriptionOfAChainKeepsItsOwnState) {
  rx::Subject<int> s;
  auto skipped = s.Skip(1);
  std::vector<int> a, b;
  auto subA = skipped.Subscribe([&](int v) { a.push_back(v); });
  s.OnNext(1);
  auto subB = skipped.Subscribe([&](int v) { b.push_back(v); });
  // The first subscription used up its skip on 1 and hears this 2; the second starts its own count
  // here and skips it.
  s.OnNext(2);
  s.OnNext(3);
  EXPECT_EQ(a, (std::vector<int>{2, 3}));
  EXPECT_EQ(b, (std::vector<int>{3}));
}

}  // namespace
