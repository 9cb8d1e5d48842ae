// Human-readable values for the overlay.
#include "platform/engine/core/Inspector.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace engine {
namespace {

// Two decimals at most, trailing zeros dropped: "0.33", "1080", "-2.5".
std::string Number(float v) {
  // The longest finite float prints 39 digits before the point; with sign, point, two decimals and
  // the terminator that is 44 characters, so 48 hold it.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
  std::string s = buffer;
  // The format gives a finite number its point and two decimals, so the trim can't eat zeros of
  // the whole part: "1080.00" becomes "1080." and then loses its point.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  return s == "-0" ? "0" : s;
}

// Clamps before scaling, so the result stays in 0 to 255: 0.5 gives 127.5, rounded to 128. A NaN
// comes out of fmax as 0.
int Byte(float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); }

// Joins parts by appending (GCC 12 warns falsely about chains of string + at -O2).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace

std::string Inspector::ToText(const Value& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return Number(v); }
    // Quotes inside the text are not escaped.
    std::string operator()(const std::string& v) const { return Join({"\"", v, "\""}); }
    std::string operator()(Vec2 v) const { return Join({"(", Number(v.x), ", ", Number(v.y), ")"}); }
    std::string operator()(Vec3 v) const { return Join({"(", Number(v.x), ", ", Number(v.y), ", ", Number(v.z), ")"}); }
    std::string operator()(Color c) const {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
      return buffer;
    }
    std::string operator()(const Rect& r) const {
      return Join({"[x ", Number(r.x), " y ", Number(r.y), " w ", Number(r.w), " h ", Number(r.h), "]"});
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace engine
