// Number formats on top of <charconv>; the point is always '.', whatever the process locale,
// so labels read the same on every device.
#include "app/core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/engine/core/Compat.h"

namespace app {
namespace {

// Fixed point with `decimals` digits after the point, whole for any finite double: the largest
// has 309 digits before it.
std::string Fixed(double v, int decimals) {
  std::array<char, 320> buf{};
  const auto res = engine::ToCharsFixed(buf.data(), buf.data() + buf.size(), v, decimals);
  return std::string(buf.data(), res.ptr);
}

}  // namespace

std::string WholeText(double v) {
  if (!std::isfinite(v)) return DefaultText(static_cast<float>(v));
  const double r = std::round(v);
  return Fixed(r == 0 ? 0.0 : r, 0);
}

std::string FixedText(double v) {
  if (!std::isfinite(v)) return DefaultText(static_cast<float>(v));
  return Fixed(v, 2);
}

std::string DefaultText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::array<char, 64> buf{};
  const auto res = engine::ToChars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), res.ptr);
}

std::string WholeOrBlankText(double v) {
  if (std::isfinite(v) && std::round(v) == 0) return {};
  return WholeText(v);
}

}  // namespace app
