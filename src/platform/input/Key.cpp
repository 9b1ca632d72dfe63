// Key names for scripts and logs.
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

// Indexed by the value of Key, so the order must match the enum exactly: Key::A is 10 and so is
// "A". A name left out would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",     "Space",     "Escape",  "Enter",    "Backspace", "Tab",  "Left", "Right", "Up",        "Down",
    "A",        "B",         "C",       "D",        "E",         "F",    "G",    "H",     "I",         "J",
    "K",        "L",         "M",       "N",        "O",         "P",    "Q",    "R",     "S",         "T",
    "U",        "V",         "W",       "X",        "Y",         "Z",    "Num0", "Num1",  "Num2",      "Num3",
    "Num4",     "Num5",      "Num6",    "Num7",     "Num8",      "Num9", "F1",   "F2",    "F3",        "F4",
    "F5",       "F6",        "F7",      "F8",       "F9",        "F10",  "F11",  "F12",   "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values, which a plain char can
    // hold.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  // A value past the table, such as Key::Count, also gives "None".
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Starts at 1 to pass over "None", so a script that names it gets an unknown key error.
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace platform
