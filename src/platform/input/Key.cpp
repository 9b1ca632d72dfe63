// Key and gamepad button names for scripts and logs.
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

// Translates keys and pad buttons to names and back through two tables indexed by the enum's
// numeric value. The entries must therefore keep the order of Key and PadButton; a new enumerator
// needs its name at the same place, or later names shift. NameIn reads a table directly, while
// ValueIn searches it from a given index, ignoring case.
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
    // The casts matter because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

constexpr std::array<std::string_view, kPadButtonCount> kPadNames = {"A",     "B",  "X",    "Y",    "Back",
                                                                     "Start", "Up", "Down", "Left", "Right"};

template <typename E, size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
  auto i = static_cast<size_t>(value);
  // A value past the table, such as Count, gives "None" instead of reading out of bounds.
  return i < names.size() ? names[i] : std::string_view("None");
}

// The value whose name this is, looked for from index `first` on.
template <typename E, size_t N>
std::optional<E> ValueIn(const std::array<std::string_view, N>& names, std::string_view name, size_t first) {
  for (size_t i = first; i < names.size(); ++i) {
    if (SameIgnoringCase(names[i], name)) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string_view PadButtonName(PadButton button) { return NameIn(kPadNames, button); }
// Starts at 0 because the first entry, A, is a real button.
std::optional<PadButton> PadButtonFromName(std::string_view name) { return ValueIn<PadButton>(kPadNames, name, 0); }

std::string_view KeyName(Key key) { return NameIn(kNames, key); }
// Starts at 1 to pass over "None", so a script naming that key gets the unknown key error.
std::optional<Key> KeyFromName(std::string_view name) { return ValueIn<Key>(kNames, name, 1); }

}  // namespace platform
