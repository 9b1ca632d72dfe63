// Quorvel: fly a ship along floating platforms in space.
#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "classic/ClassicLevelStart.h"
#include "endless/EndlessTrack.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "records/RunReplay.h"
#include "state/Edition.h"
#include "state/GameOptions.h"
#include "state/PlayerSettings.h"

int main(int argc, char** argv) {
  game::GameOptions options;
  platform::GameHooks hooks;
  hooks.registerTypes = game::RegisterGameTypes;
  hooks.options = options.Table();
  // Captures options by reference, so the values are read when the hook runs; options lives in
  // main's frame until RunApplication returns.
  hooks.onWorldReady = [&options](platform::World& world, const platform::CommandLine& cmd) {
    game::edition::ApplyStoredChoice(world, cmd);
    if (options.autopilot) world.AddService(std::make_unique<game::Autopilot>());
    // The level is optional, and its pair is read only when one was given.
    if (options.classicLevel)
      game::PrepareClassicLevel(world, options.classicLevel->first, options.classicLevel->second);
    game::RunReplay::Install(world, options);
    // The daily option alone is enough to prepare the endless track; the flag passed on tells the
    // two apart.
    if (options.endless || options.daily) game::EndlessTrack::Prepare(world, options.daily);
    game::PlayerSettings::Of(world).Apply(world);
  };
  return platform::RunApplication(argc, argv, hooks);
}
