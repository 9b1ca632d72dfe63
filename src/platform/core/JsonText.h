// Writing JSON text straight from plain data, character for character as the JSON library's
// dump() writes the same values (its number format, its escapes), for documents too large to be
// built as a tree first on a frame that must not stall: a run's input timeline, a ghost's path.
// Only what goes inside an object or array is written here; the caller writes the keys in the
// order the library sorts them.
#pragma once

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform::json_text {

template <typename T>
void AppendNumber(std::string& out, T value) {
  char digits[64];
  if constexpr (std::is_integral_v<T>) {
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  } else {
    // The library keeps every number with a fraction as a double.
    const auto d = static_cast<double>(value);
    if (!std::isfinite(d)) {
      out += "null";
      return;
    }
    out.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, d));
  }
}

// Numbers with a fraction as an array: [a,b,c].
inline void AppendArray(std::string& out, std::initializer_list<double> values) {
  out += '[';
  for (const double* v = values.begin(); v != values.end(); ++v) {
    if (v != values.begin()) out += ',';
    AppendNumber(out, *v);
  }
  out += ']';
}

// A string in quotes, escaped as the library escapes it (the text must be valid UTF-8).
inline void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace platform::json_text
