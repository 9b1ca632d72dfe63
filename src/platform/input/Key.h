// Keyboard keys by our own names, independent of SDL, so game code, tests and input scripts
// all speak the same words ("Space", "Left", "A", "F11").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class Key : uint8_t {
  None,
  Space,
  Escape,
  Enter,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Space", "A", "Num3", "F11"...; "None" for Key::None.
std::string_view KeyName(Key key);
// The key with this name (case-insensitive), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

enum class MouseButton : uint8_t { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

// A gamepad's buttons by where they sit on a common pad: A is the bottom face button (press),
// B the right one (back).
enum class PadButton : uint8_t { A, B, X, Y, Back, Start, Up, Down, Left, Right, Count };
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

// "A", "Start", "Up"...; and back from a name (case-insensitive).
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace platform
