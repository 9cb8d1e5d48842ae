// <charconv>'s float forms made with the C library, for standard libraries that lack them.
// The C library reads and writes the point as '.' here: the app never sets LC_NUMERIC.
#include "platform/engine/core/Compat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace engine {

unsigned HardwareThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;
#else
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace engine

namespace engine::charconv_fallback {
namespace {

bool CompatDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [p, last) starts with `word`, in any case.
bool CompatStartsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] - 'A' + 'a') : p[i];
    if (c != word[i]) return false;
  }
  return true;
}

std::to_chars_result CompatPut(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  // The extent of what from_chars reads: a '-', then digits with at most one point and an
  // exponent only when digits follow it, or inf, infinity, nan. No '+', no space, no hex.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (CompatStartsWithWord(p, last, "infinity"))
    end = p + 8;
  else if (CompatStartsWithWord(p, last, "inf") || CompatStartsWithWord(p, last, "nan"))
    end = p + 3;
  if (!end) {
    const char* q = p;
    bool digits = false;
    while (q != last && CompatDigit(*q)) ++q, digits = true;
    if (q != last && *q == '.') {
      ++q;
      while (q != last && CompatDigit(*q)) ++q, digits = true;
    }
    if (!digits) return {first, std::errc::invalid_argument};
    if (q != last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e != last && (*e == '+' || *e == '-')) ++e;
      if (e != last && CompatDigit(*e)) {
        while (e != last && CompatDigit(*e)) ++e;
        q = e;
      }
    }
    end = q;
  }
  const std::string text(first, end);
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  // Out of range either way (too big, or so small it reads as 0) is an error that leaves the
  // value alone; a subnormal is a value.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

std::to_chars_result ToChars(char* first, char* last, float value) {
  const bool negative = std::signbit(value);
  const std::string sign = negative ? "-" : "";
  if (std::isnan(value)) return CompatPut(first, last, sign + "nan");
  if (std::isinf(value)) return CompatPut(first, last, sign + "inf");
  if (value == 0) return CompatPut(first, last, sign + "0");
  // The fewest significant digits that read back as the same float: the closest such string.
  char buffer[48];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
    if (std::strtof(buffer, nullptr) == std::fabs(value)) break;
  }
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (CompatDigit(*p)) digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific.append(1, '.').append(digits, 1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number reads exactly, as the standard libraries' fixed form does: the same length.
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = buffer;
  } else if (exponent >= 0)
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  // The shorter of the two; fixed on a tie, as the standard's shortest form chooses.
  return CompatPut(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (size < 0) return {last, std::errc::value_too_large};
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.pop_back();
  return CompatPut(first, last, text);
}

}  // namespace engine::charconv_fallback
