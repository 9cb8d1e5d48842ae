// Message records on the broker: synchronous delivery to whoever listens at that moment.
#include <gtest/gtest.h>

#include "app/core/MsgBase.h"
#include "app/core/UxShareData.h"
#include "platform/rx/MessageBroker.h"

namespace app {
namespace {

// Sends records through a world's broker and checks that each reaches the current subscriber
// within the Publish call itself, since no frame is ever stepped. The first record is published
// before anyone subscribes and is lost.
TEST(MsgBase, DeliversSynchronouslyToCurrentReceiversAndIsLostWhenNobodyListens) {
  engine::World world;
  engine::Component& sender = world.CreateObject("wheel").AddComponent<UxShareData>();
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SPARK_FOR_FLAME, -12.f));  // nobody listens

  std::vector<int> ids;
  float data = 0;
  auto sub = world.Service<rx::MessageBroker>().Receive<MsgBase>().Subscribe([&](const MsgBase& m) {
    ids.push_back(m.Id());
    // The id is checked before the cast: the colour message carries an empty payload, on which
    // any_cast would throw.
    if (m.Id() == UxShareData::MSG_SPARK_FOR_FLAME) data = std::any_cast<float>(m.Data());
    EXPECT_EQ(m.Sender(), &sender);
  });
  EXPECT_TRUE(ids.empty()) << "records are not kept for later receivers";
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SPARK_FOR_FLAME, -10.f));
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SET_COLOR, {}));
  EXPECT_EQ(ids, (std::vector<int>{1001, 9001}));
  EXPECT_FLOAT_EQ(data, -10.f);
}

}  // namespace
}  // namespace app
