// The scene names of each edition's build list (assets/scenes/build.json), as every scene load
// names them. A test checks this table against the file; a component that loads scenes lists
// them in its Describe (LoadsScenes), so a file that places it where the build list lacks one
// fails to load.
#pragma once

#include <array>

namespace game::scenes {
inline constexpr char kStart[] = "Start";
inline constexpr char kTutorial[] = "Tutorial";
inline constexpr char kMenu[] = "Menu";
inline constexpr char kLevelSelection[] = "LevelSelection";
inline constexpr char kGameplay[] = "Gameplay2.0";
inline constexpr char kEndless[] = "Endless";  // the endless run and today's track
inline constexpr std::array<const char*, 6> kBuildList = {kStart,          kTutorial, kMenu,
                                                          kLevelSelection, kGameplay, kEndless};

// The classic edition shares the start scene and holds its own menu as "Menu", in the tutorial's
// place too: a first start goes from the splash to the classic menu.
namespace classic {
inline constexpr char kMenu[] = "Menu";
inline constexpr char kLevelSelection[] = "Levelselection";
inline constexpr char kGameplay[] = "Gameplay";
inline constexpr std::array<const char*, 5> kBuildList = {kStart, kMenu, kMenu, kLevelSelection, kGameplay};
}  // namespace classic
}  // namespace game::scenes
