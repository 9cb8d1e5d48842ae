// Weak handles to scene objects and components: a Ref reads as empty once its target is
// destroyed. Ownership stays with the world; a Ref never keeps anything alive.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and the Refs that point to it; outlives the object.
struct Liveness {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Object {
 public:
  Object() : life_(std::make_shared<Liveness>()), instanceId_(NextId()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<Liveness>& Life() const { return life_; }
  std::uint64_t InstanceId() const { return instanceId_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
  }
  std::shared_ptr<Liveness> life_;
  std::uint64_t instanceId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}  // NOLINT: implicit by design
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> life_;
};

}  // namespace engine
