// What the game may ask about the device and the application.
#pragma once

#include <string>

namespace platform {

enum class RuntimePlatform { Desktop, Android, IOS };

struct DeviceInfo {
  static int ScreenWidth();
  static int ScreenHeight();
  // Made once per installation and kept in the data folder.
  static const std::string& DeviceId();
  static std::string ProductName() { return "Quorvel"; }
  static std::string Version();
  static std::string BuildId();
  static RuntimePlatform Platform();
  static bool IsAndroid() { return Platform() == RuntimePlatform::Android; }
  static bool IsIOS() { return Platform() == RuntimePlatform::IOS; }
  // Whether an authoring editor hosts the game: never, we have none.
  static bool IsEditor() { return false; }

  // Set up by the application at start.
  static void SetPlatform(RuntimePlatform p);
  static void SetDataDir(const std::string& dir);
  // The user's data folder; empty when none was set (tests that keep everything in memory).
  static std::string DataDir();
  static bool ParsePlatform(const std::string& text, RuntimePlatform& out);
};

}  // namespace platform
