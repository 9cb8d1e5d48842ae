// The table from ease names to their functions.
#include "platform/tween/Ease.h"

#include <array>

namespace tween {

// Turns an ease's enum value into a position in a table of function pointers, so the table must
// keep the enumerators' order.
EaseFn EaseFunction(Ease e) {
  static constexpr std::array<EaseFn, 18> table{
      ease::Linear,     ease::InQuad, ease::OutQuad, ease::InOutQuad, ease::InCubic,   ease::OutCubic,
      ease::InOutCubic, ease::InBack, ease::OutBack, ease::InOutBack, ease::InSine,    ease::OutSine,
      ease::InOutSine,  ease::InExpo, ease::OutExpo, ease::OutBounce, ease::InElastic, ease::OutElastic,
  };
  // A negative value becomes a huge index, so one bound check suffices.
  const auto i = static_cast<std::size_t>(e);
  return i < table.size() ? table[i] : ease::OutQuad;
}

}  // namespace tween
