// Reactive property: current value on subscribe, equality, forcing, order and re-entrancy.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/rx/ReactiveProperty.h"

namespace {

// Pins down how a property delivers values: a new subscriber is called inside Subscribe with the
// current value, and after that SetValue calls the handlers when the equality says the value
// differs. Handlers write to locals of the test, and comparing a whole log shows order, repeats
// and missing calls at once. The later tests act from inside a handler while a notification is
// running.
template <class T>
void ExpectNotifiesOnlyOnChange(T initial, T other) {
  rx::ReactiveProperty<T> prop(initial);
  std::vector<T> heard;
  auto sub = prop.Subscribe([&](const T& v) { heard.push_back(v); });
  prop.SetValue(initial);
  prop.SetValue(other);
  prop.SetValue(other);
  prop.SetValueAndForceNotify(other);
  // With 3 and -4 the list is 3, -4, -4: the first from Subscribe, the second from the change, the
  // third from the forced call. The two plain calls that repeat the held value add nothing.
  EXPECT_EQ(heard, (std::vector<T>{initial, other, other}));
  EXPECT_EQ(prop.Value(), other);
}

TEST(ReactiveProperty, HearsCurrentValueAtOnceThenOnlyChangesOrForcedValuesForEveryType) {
  ExpectNotifiesOnlyOnChange<bool>(true, false);
  ExpectNotifiesOnlyOnChange<int>(3, -4);
  ExpectNotifiesOnlyOnChange<float>(1.0f, 0.5f);
  ExpectNotifiesOnlyOnChange<std::string>("a", "a longer string than the small buffer holds");
  ExpectNotifiesOnlyOnChange<engine::Vec3>({0, -1, 0}, {0.5f, 0, 0});
}

TEST(ReactiveProperty, CustomEqualityDecidesWhatCountsAsAChange) {
  struct SameTenth {
    // Multiplies and truncates, so 0.11 and 0.15 both give 1 and are equal, while 0.25 gives 2 and
    // is a change.
    bool operator()(float a, float b) const { return static_cast<int>(a * 10) == static_cast<int>(b * 10); }
  };
  rx::ReactiveProperty<float, SameTenth> prop(0.11f);
  int calls = 0;
  auto sub = prop.Subscribe([&](float) { ++calls; });
  prop.SetValue(0.15f);
  // A value judged equal is not stored either: the property keeps 0.11, not the newer 0.15.
  EXPECT_EQ(prop.Value(), 0.11f);
  prop.SetValue(0.25f);
  EXPECT_EQ(calls, 2);
}

TEST(ReactiveProperty, DeliversInSubscriptionOrderAndStopsAfterDispose) {
  rx::ReactiveProperty<int> prop(0);
  std::vector<std::string> log;
  auto a = prop.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  auto b = prop.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
  prop.SetValue(1);
  a.Dispose();
  prop.SetValue(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "b2"}));
  EXPECT_EQ(prop.SubscriberCount(), 1u);
}

TEST(ReactiveProperty, SubscriberAddedDuringANotificationHearsTheCurrentValueOnceThenLaterOnes) {
  rx::ReactiveProperty<int> prop(0);
  std::vector<int> late;
  std::optional<rx::Subscription> lateSub;
  auto first = prop.Subscribe([&](int v) {
    // The new handler gets 1 from its own Subscribe call, so the pass already under way must not
    // hand it 1 again. The optional keeps the token alive past the handler; as a local it would
    // end at once.
    if (v == 1 && !lateSub) lateSub = prop.Subscribe([&](int w) { late.push_back(w); });
  });
  prop.SetValue(1);
  prop.SetValue(2);
  EXPECT_EQ(late, (std::vector<int>{1, 2}));
}

TEST(ReactiveProperty, SubscriberDisposedDuringANotificationBeforeItsTurnIsNotCalled) {
  rx::ReactiveProperty<int> prop(0);
  std::vector<std::string> log;
  // Declared ahead of the handler that captures it by reference; it is still empty when that
  // handler hears 0.
  rx::Subscription second;
  auto first = prop.Subscribe([&](int v) {
    log.push_back("first" + std::to_string(v));
    if (v == 1) second.Dispose();
  });
  second = prop.Subscribe([&](int v) { log.push_back("second" + std::to_string(v)); });
  auto third = prop.Subscribe([&](int v) { log.push_back("third" + std::to_string(v)); });
  prop.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first0", "second0", "third0", "first1", "third1"}));
}

TEST(ReactiveProperty, SubscriptionDisposingItselfInItsHandlerHearsNothingMore) {
  rx::ReactiveProperty<std::string> prop("x");
  std::vector<std::string> heard;
  rx::Subscription self;
  // The first call, with "x", runs before the assignment to self has happened, so the handler may
  // touch self only on a later value.
  self = prop.Subscribe([&](const std::string& v) {
    heard.push_back(v);
    if (v == "stop") self.Dispose();
  });
  auto other = prop.Subscribe([&](const std::string&) {});
  prop.SetValue("stop");
  prop.SetValue("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"x", "stop"}));
  EXPECT_EQ(prop.SubscriberCount(), 1u);
}

// The nested value reaches everyone; the outer pass stops, so nobody hears 1 after 2.
TEST(ReactiveProperty, SettingItselfInsideANotificationDeliversTheNewerValueAndNoStaleOne) {
  rx::ReactiveProperty<int> prop(0);
  std::vector<std::string> log;
  auto a = prop.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  auto setter = prop.Subscribe([&](int v) {
    log.push_back("s" + std::to_string(v));
    if (v == 1) prop.SetValue(2);
  });
  auto c = prop.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
  log.clear();
  prop.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "s1", "a2", "s2", "c2"}));
  EXPECT_EQ(prop.Value(), 2);
}

// Two savers that correct each other, as mutually exclusive switches do.
TEST(ReactiveProperty, TwoPropertiesCorrectingEachOtherSettle) {
  rx::ReactiveProperty<bool> camera(true), light(false);
  std::vector<std::string> writes;
  auto cameraSaver = camera.Subscribe([&](bool v) {
    writes.push_back(std::string("camera=") + (v ? "1" : "0"));
    // Setting light to true makes camera false; this handler then computes light as true &&
    // !false, which is the value already held, so nothing is sent and the chain ends. It reads
    // Value(), so the new value has to be stored before handlers run.
    light.SetValue(light.Value() && !camera.Value());
  });
  auto lightSaver = light.Subscribe([&](bool v) {
    writes.push_back(std::string("light=") + (v ? "1" : "0"));
    camera.SetValue(camera.Value() && !light.Value());
  });
  writes.clear();
  light.SetValue(true);
  EXPECT_FALSE(camera.Value());
  EXPECT_TRUE(light.Value());
  EXPECT_EQ(writes, (std::vector<std::string>{"light=1", "camera=0"}));
}

TEST(ReactiveProperty, SubscriberSettingThePropertyOnItsFirstValueMakesEveryoneHearTheNewOne) {
  rx::ReactiveProperty<int> prop(0);
  std::vector<std::string> log;
  auto a = prop.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  auto b = prop.Subscribe([&](int v) {
    log.push_back("b" + std::to_string(v));
    // b is already registered while its first value is being delivered, so the nested pass reaches
    // it too.
    if (v == 0) prop.SetValue(5);
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a5", "b5"}));
}

TEST(ReactiveProperty, PropertyDestroyedInsideItsOwnNotificationCallsNobodyElse) {
  auto prop = std::make_unique<rx::ReactiveProperty<int>>(0);
  int after = 0;
  auto killer = prop->Subscribe([&](int v) {
    // SetValue is still on the stack when its object is destroyed here, so it must not touch the
    // property's members once this handler returns.
    if (v == 1) prop.reset();
  });
  auto other = prop->Subscribe([&](int) { ++after; });
  prop->SetValue(1);
  EXPECT_EQ(prop, nullptr);
  EXPECT_EQ(after, 1);  // its first value only
}

TEST(ReactiveProperty, SubscriptionOutlivingThePropertyIsHarmless) {
  rx::Subscription sub;
  rx::Observable<int> stream;
  {
    rx::ReactiveProperty<int> prop(5);
    stream = prop.AsObservable();
    sub = prop.Subscribe([](int) {});
  }
  sub.Dispose();
  int calls = 0;
  // The stream of a dead property hands out no current value: 5 went with the property.
  auto late = stream.Subscribe([&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
