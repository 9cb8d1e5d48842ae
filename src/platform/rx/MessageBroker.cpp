// Type slots for the message broker: handed out once per type, from any thread.
// Leans on nothing but the standard library.
#include "platform/rx/MessageBroker.h"

#include <atomic>

namespace rx::detail {

std::size_t NextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

}  // namespace rx::detail
