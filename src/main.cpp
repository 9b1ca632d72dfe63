// Quorvel: fly a ship along floating platforms in space.
#include "GameTypes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
  platform::GameHooks hooks;
  hooks.registerTypes = game::RegisterGameTypes;
  return platform::RunApplication(argc, argv, hooks);
}
