// Quorvel: fly a ship along floating platforms in space.
#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "classic/ClassicLevelStart.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "play/endless/EndlessTrack.h"
#include "records/RunReplay.h"
#include "state/Edition.h"
#include "state/PlayerSettings.h"

int main(int argc, char** argv) {
  platform::GameHooks hooks;
  hooks.registerTypes = game::RegisterGameTypes;
  hooks.onWorldReady = [](platform::World& world, const platform::CommandLine& cmd) {
    game::edition::ApplyStoredChoice(world, cmd);
    if (cmd.autopilot) world.AddService(std::make_unique<game::Autopilot>());
    if (cmd.classicLevel) game::PrepareClassicLevel(world, cmd.classicLevel->first, cmd.classicLevel->second);
    game::RunReplay::Install(world, cmd);
    if (cmd.endless || cmd.daily) game::EndlessTrack::Prepare(world, cmd.daily);
    game::PlayerSettings::Of(world).Apply(world);
  };
  return platform::RunApplication(argc, argv, hooks);
}
