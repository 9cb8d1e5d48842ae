// What differs between the standard libraries the app is built with: the browser build's
// libc++ has coroutines only as <experimental/coroutine>, no float <charconv>, no bit_cast. Code that
// needs either goes through here; natively these are the standard's own.
#pragma once

#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

// libstdc++ has had float <charconv> since GCC 11; libc++ marks it with this macro.
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
#define LIGHTER_NO_FLOAT_CHARCONV 1
#endif

namespace engine {

// std::bit_cast, which the browser build's libc++ lacks.
template <class To, class From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> && std::is_trivially_copyable_v<To>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// How many threads are worth starting for parallel work: 1 where there are no threads (a
// browser build without thread support), else what the hardware runs at once (at least 1).
unsigned HardwareThreads();

// The same results as std::from_chars / std::to_chars in their default (general, shortest
// round-trip) forms, made with the C library; always built, so they can be checked against
// the standard's where both exist.
namespace charconv_fallback {
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals);
}  // namespace charconv_fallback

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#ifdef LIGHTER_NO_FLOAT_CHARCONV
  return charconv_fallback::FromChars(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

// Shortest text that reads back as `value`.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#ifdef LIGHTER_NO_FLOAT_CHARCONV
  return charconv_fallback::ToChars(first, last, value);
#else
  return std::to_chars(first, last, value);
#endif
}

// Fixed point with `decimals` digits after the point.
inline std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
#ifdef LIGHTER_NO_FLOAT_CHARCONV
  return charconv_fallback::ToCharsFixed(first, last, value, decimals);
#else
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
#endif
}

}  // namespace engine
