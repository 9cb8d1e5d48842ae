// Event streams: order, publishing, subscribing and disposing from inside a delivery.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/rx/Subject.h"

namespace {

// Checks event streams, which keep no value: an event reaches the handlers subscribed when it is
// published and is then gone. The tests publish, subscribe, destroy the subject or throw from
// inside a handler, and check who still hears the event and in what order.
TEST(Subject, IsHotAndDeliversInSubscriptionOrder) {
  rx::Subject<int> s;
  s.OnNext(1);  // nobody listens: lost
  std::vector<std::string> log;
  auto a = s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  auto b = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
  s.OnNext(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

// Events are not states: the outer event still reaches the handlers after the publisher.
TEST(Subject, PublishingInsideADeliveryDeliversTheInnerEventFirstAndLosesNone) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  auto a = s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  auto b = s.Subscribe([&](int v) {
    log.push_back("b" + std::to_string(v));
    // The check on 1 ends the recursion. c stands after b, so it hears the inner 2 before the
    // outer 1.
    if (v == 1) s.OnNext(2);
  });
  auto c = s.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
  s.OnNext(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2", "c2", "c1"}));
}

TEST(Subject, SubscriberAddedDuringADeliveryHearsOnlyLaterEvents) {
  rx::Subject<int> s;
  std::vector<int> late;
  std::vector<rx::Subscription> added;
  // Each event adds one more handler: the one added during 1 hears 2, the one added during 2 hears
  // nothing. The vector holds the tokens, since a dropped token ends its subscription.
  auto adder = s.Subscribe([&](int) { added.push_back(s.Subscribe([&](int v) { late.push_back(v); })); });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Subject, SubjectDestroyedInsideItsOwnDeliveryCallsNobodyElse) {
  auto s = std::make_unique<rx::Subject<int>>();
  int after = 0;
  auto killer = s->Subscribe([&](int) { s.reset(); });
  auto other = s->Subscribe([&](int) { ++after; });
  s->OnNext(1);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(after, 0);
  // The token outlives its subject, and disposing it then must still work.
  killer.Dispose();
}

TEST(Subject, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  engine::LogCapture capture;
  rx::Subject<int> s;
  int heard = 0;
  // The exception must not leave OnNext, or good would never be called.
  auto bad = s.Subscribe([](int) { throw std::runtime_error("boom"); });
  auto good = s.Subscribe([&](int) { ++heard; });
  s.OnNext(1);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "rx: a handler threw: boom"));
}

}  // namespace
