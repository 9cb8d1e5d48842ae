// Subscription tokens, bags and the ties to a component's deactivation and destruction.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace {

// Checks who ends a subscription: the token going out of scope, the bag holding it, or the
// component it is tied to. Publishing before and after that moment and counting the calls shows
// when the handler stopped, and SubscriberCount shows that the source dropped it as well. The
// component tests share a fixture whose world has to be stepped before a destroyed object is
// really gone.
TEST(Subscription, EndsWhenDestroyedAndMovesWithoutEnding) {
  rx::Subject<int> s;
  int calls = 0;
  {
    rx::Subscription outer;
    {
      auto inner = s.Subscribe([&](int) { ++calls; });
      // The emptied inner token is destroyed at the next brace without ending anything; outer now
      // decides, so 1 is heard and 2 is not.
      outer = std::move(inner);
    }
    s.OnNext(1);
  }
  s.OnNext(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(CompositeDisposable, ClearEndsEverythingItHoldsAndTheBagIsReusable) {
  rx::Subject<int> s;
  int calls = 0;
  rx::CompositeDisposable bag;
  // Without AddTo the returned token would die at the end of the statement and take the handler
  // with it.
  s.Subscribe([&](int) { ++calls; }).AddTo(bag);
  s.Subscribe([&](int) { ++calls; }).AddTo(bag);
  s.OnNext(1);
  bag.Clear();
  s.OnNext(2);
  s.Subscribe([&](int) { ++calls; }).AddTo(bag);
  s.OnNext(3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(bag.Size(), 1u);
}

// A press fills a bag; the release clears it from inside a handler the bag holds.
TEST(CompositeDisposable, ClearingTheBagFromInsideAHandlerItHoldsIsSafe) {
  rx::Subject<int> s;
  std::vector<int> heard;
  rx::CompositeDisposable bag;
  s.Subscribe([&](int v) {
     heard.push_back(v);
     // Clearing also ends the second handler before its turn, so -1 is never heard.
     bag.Clear();
   }).AddTo(bag);
  s.Subscribe([&](int v) { heard.push_back(-v); }).AddTo(bag);
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(CompositeDisposable, DestroyingTheBagInsideAHandlerItHoldsIsSafe) {
  rx::ReactiveProperty<int> prop(0);
  std::optional<rx::CompositeDisposable> bag(std::in_place);
  int calls = 0;
  prop.Subscribe([&](int v) {
        ++calls;
        // The handler counts its first value 0 and then 1; 2 comes after the bag is gone, which
        // makes two calls.
        if (v == 1) bag.reset();
      })
      .AddTo(*bag);
  prop.SetValue(1);
  prop.SetValue(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(prop.SubscriberCount(), 0u);
}

class Listener : public engine::Component {};

struct ComponentTie : ::testing::Test {
  engine::World world;
  engine::SceneObject& object = world.CreateObject("listener");
  Listener& listener = object.AddComponent<Listener>();
  rx::Subject<int> stream;
  int calls = 0;
  void Publish() { stream.OnNext(1); }
};

TEST_F(ComponentTie, AddToComponentEndsOnDestructionNotOnDeactivation) {
  stream.Subscribe([this](int) { ++calls; }).AddTo(listener);
  object.SetActive(false);
  Publish();
  object.SetActive(true);
  object.Destroy();
  Publish();  // destruction is deferred to the end of the frame
  world.Step(0.016f);
  Publish();
  // Being inactive does not stop the handler: the two publishes before the step count, the one
  // after it does not.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stream.SubscriberCount(), 0u);
}

TEST_F(ComponentTie, AddToDeactivationEndsAtTheNextDeactivationAndReactivationWiresAfresh) {
  stream.Subscribe([this](int) { ++calls; }).AddToDeactivation(listener);
  Publish();
  object.SetActive(false);
  Publish();
  object.SetActive(true);
  // Two ties on one deactivation: each removes its listener while the listeners run.
  stream.Subscribe([this](int) { ++calls; }).AddToDeactivation(listener);
  stream.Subscribe([this](int) { ++calls; }).AddToDeactivation(listener);
  Publish();
  object.SetActive(false);
  object.SetActive(true);
  Publish();
  // One call from the first handler and one from each of the two ties; reactivating does not
  // revive a subscription that has ended.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(stream.SubscriberCount(), 0u);
}

TEST_F(ComponentTie, AddToDeactivationEndsWhenTheComponentIsDestroyedWhileActive) {
  stream.Subscribe([this](int) { ++calls; }).AddToDeactivation(listener);
  object.Destroy();
  world.Step(0.016f);
  Publish();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(stream.SubscriberCount(), 0u);
}

}  // namespace
