// Engine listener lists as rx subscriptions, so the toolkit ties them to a component's
// lifetime like any stream. Leans on ListenerList, ButtonWidget and rx::Subscription.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/core/ListenerList.h"
#include "platform/engine/core/Ref.h"
#include "platform/rx/Subscription.h"

namespace app {

// Adds `fn` to `list`, a listener list that `owner` holds; ending the token removes it, and
// does nothing once `owner` is gone.
template <class Owner, class Fn, class... Args>
[[nodiscard]] rx::Subscription Listen(Owner& owner, engine::ListenerList<Args...>& list, Fn fn) {
  const auto id = list.Add(std::move(fn));
  return rx::Subscription([ref = engine::Ref<Owner>(&owner), &list, id] {
    if (ref) list.Remove(id);
  });
}

// The button widget's clicks, as above.
[[nodiscard]] inline rx::Subscription ListenClick(engine::ButtonWidget& button, std::function<void()> fn) {
  const auto id = button.AddClickListener(std::move(fn));
  return rx::Subscription([ref = engine::Ref<engine::ButtonWidget>(&button), id] {
    if (ref) ref->RemoveClickListener(id);
  });
}

}  // namespace app
