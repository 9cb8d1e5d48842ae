// The message broker: per-type streams on a world service, synchronous delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/rx/MessageBroker.h"

namespace {

// Publishes messages on a world's broker and compares what the receivers recorded, in order.
// Publish calls the handlers before it returns, so the tests check their results at once, without
// stepping the world. The message type picks the stream: a string never reaches the Msg receivers,
// and a Where narrows one receiver without affecting the others.
struct Msg {
  int id;
  float data;
};

TEST(MessageBroker, DeliversToTheReceiversOfThatTypeSubscribedAtThatMoment) {
  engine::World world;
  auto& broker = world.Service<rx::MessageBroker>();
  broker.Publish(Msg{1001, -12});  // nobody receives: lost
  std::vector<std::string> log;
  auto sparks = broker.Receive<Msg>().Where([](const Msg& m) { return m.id == 1001; }).Subscribe([&](const Msg& m) {
    log.push_back("spark " + std::to_string(static_cast<int>(m.data)));
  });
  auto all = broker.Receive<Msg>().Subscribe([&](const Msg& m) { log.push_back("any " + std::to_string(m.id)); });
  auto words = broker.Receive<std::string>().Subscribe([&](const std::string& s) { log.push_back(s); });
  broker.Publish(Msg{1001, -12});
  broker.Publish(Msg{9001, 0});
  broker.Publish(std::string("hello"));
  // For id 1001 the filtered receiver is heard first, as it subscribed first; 9001 fails its
  // filter and reaches only the second.
  EXPECT_EQ(log, (std::vector<std::string>{"spark -12", "any 1001", "any 9001", "hello"}));
}

TEST(MessageBroker, PublishingFromInsideADeliveryIsDeliveredBeforePublishReturns) {
  engine::World world;
  auto& broker = world.Service<rx::MessageBroker>();
  std::vector<int> heard;
  auto relay = broker.Receive<Msg>().Subscribe([&](const Msg& m) {
    heard.push_back(m.id);
    // The check on the id ends the recursion: the relay hears 2 as well, but publishes nothing for
    // it.
    if (m.id == 1) broker.Publish(Msg{2, 0});
  });
  broker.Publish(Msg{1, 0});
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

TEST(MessageBroker, EachWorldHasItsOwnBroker) {
  int heard = 0;
  // Declared outside the block, so the subscription outlives the world and broker it came from.
  rx::Subscription sub;
  {
    engine::World first;
    sub = first.Service<rx::MessageBroker>().Receive<Msg>().Subscribe([&](const Msg&) { ++heard; });
  }
  engine::World second;
  second.Service<rx::MessageBroker>().Publish(Msg{1, 0});
  EXPECT_EQ(heard, 0);
}

}  // namespace
