// Number formats on top of <charconv> and snprintf; the point is always '.', whatever the
// process locale, so labels read the same on every device.
#include "app/core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

std::string WholeText(double v) {
  if (!std::isfinite(v)) return DefaultText(static_cast<float>(v));
  const double r = std::round(v);
  std::array<char, 64> buf{};
  std::snprintf(buf.data(), buf.size(), "%.0f", r == 0 ? 0.0 : r);
  return buf.data();
}

std::string FixedText(double v) {
  if (!std::isfinite(v)) return DefaultText(static_cast<float>(v));
  std::array<char, 64> buf{};
  std::snprintf(buf.data(), buf.size(), "%.2f", v);
  return buf.data();
}

std::string DefaultText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), res.ptr);
}

std::string WholeOrBlankText(double v) {
  if (std::isfinite(v) && std::round(v) == 0) return {};
  return WholeText(v);
}

}  // namespace app
