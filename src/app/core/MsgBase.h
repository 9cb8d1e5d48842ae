// The record carried by the application-wide message broker: who sent it, what it means (an
// id from UxShareData) and an optional value. Immutable once made.
#pragma once

#include <any>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/World.h"

namespace app {

class MsgBase {
 public:
  MsgBase(engine::Component* sender, int id, std::any data) : sender_(sender), id_(id), data_(std::move(data)) {}

  static MsgBase Create(engine::Component* sender, int id, std::any data) {
    return MsgBase(sender, id, std::move(data));
  }

  // The publisher; reads as null once it has been destroyed.
  engine::Component* Sender() const { return sender_.Get(); }
  int Id() const { return id_; }
  const std::any& Data() const { return data_; }

 private:
  engine::Ref<engine::Component> sender_;
  int id_;
  std::any data_;
};

// Hands the record to the world's broker, which delivers it before returning.
void Publish(engine::World& world, const MsgBase& message);

}  // namespace app
