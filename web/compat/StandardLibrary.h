// What the browser build's C++ library (emscripten's libc++ 13) lacks of C++20 and the game uses:
// std::bit_cast and floating-point to_chars/from_chars. Included into every source of that build
// before anything else; the desktop build never sees it.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

namespace quorvel_compat {

// The shortest text that reads back as exactly `value`.
template <class F>
to_chars_result ShortestText(char* first, char* last, F value) {
  char text[40];
  int length = 0;
  for (int digits = 1; digits <= numeric_limits<F>::max_digits10; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    const F back = is_same_v<F, float> ? static_cast<F>(std::strtof(text, nullptr))
                                       : static_cast<F>(std::strtod(text, nullptr));
    if (back == value || std::isnan(value)) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

template <class F>
from_chars_result ReadNumber(const char* first, const char* last, F& value) {
  char text[64];
  const size_t length = static_cast<size_t>(last - first);
  // from_chars takes no leading space or plus sign, which strtod would.
  if (length == 0 || length >= sizeof text || first[0] == ' ' || first[0] == '+')
    return {first, errc::invalid_argument};
  std::memcpy(text, first, length);
  text[length] = '\0';
  char* end = nullptr;
  const double read = std::strtod(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  if (std::isfinite(read) && std::fabs(read) > static_cast<double>(numeric_limits<F>::max()))
    return {first, errc::result_out_of_range};
  value = static_cast<F>(read);
  return {first + (end - text), errc()};
}

}  // namespace quorvel_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return quorvel_compat::ShortestText(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return quorvel_compat::ShortestText(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return quorvel_compat::ReadNumber(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return quorvel_compat::ReadNumber(first, last, value);
}

}  // namespace std
