// Pieces of parameterised test names, which GoogleTest allows only letters, digits and '_'.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace casename {

// A number as a name: -0.25 reads "Minus0_25", 100 reads "100".
inline std::string Number(double v) {
  if (std::isnan(v)) return "NaN";
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::abs(v));
  std::string out = std::signbit(v) && v != 0 ? "Minus" : "";
  for (const char* c = text; *c; ++c) out += (*c == '.' || *c == '+' || *c == '-') ? '_' : *c;
  return out;
}

// Any text as a name: each run of other characters becomes one '_'.
inline std::string Words(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

}  // namespace casename
