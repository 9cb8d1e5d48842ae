// A type-erased void(float) call that keeps small trivially copyable callables (a lambda
// capturing a pointer or two) inside itself, so calling it reads no memory but its own.
// Leans on nothing; larger callables stay with their owner and are called through a pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

namespace tween {

class FloatCall {
 public:
  static constexpr std::size_t kInlineBytes = 16;

  // Whether F is kept inline: small, trivially copyable and destructible, plainly aligned.
  template <class F>
  static constexpr bool kFits =
      sizeof(F) <= kInlineBytes &&
      alignof(F) <= alignof(void*) && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

  FloatCall() = default;

  template <class F>
  requires(kFits<F>&& std::is_invocable_v<F&, float>) explicit FloatCall(F f) : invoke_(&Invoke<F>) {
    ::new (static_cast<void*>(storage_)) F(f);
  }

  // Calls `fn`, which must stay where it is for as long as this call is used; empty if `fn` is.
  static FloatCall Of(std::function<void(float)>& fn) {
    if (!fn) return {};
    return FloatCall([target = &fn](float v) { (*target)(v); });
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  void operator()(float v) { invoke_(storage_, v); }

 private:
  template <class F>
  static void Invoke(void* storage, float v) {
    (*std::launder(static_cast<F*>(storage)))(v);
  }

  void (*invoke_)(void*, float) = nullptr;
  alignas(void*) std::byte storage_[kInlineBytes]{};
};

}  // namespace tween
