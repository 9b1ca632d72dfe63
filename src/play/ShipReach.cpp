/*
 * Loads the ship's jump and speed numbers from JSON once per asset root and hands out references
 * into a cache that lives as long as the program.
 */
#include "play/ShipReach.h"

#include <map>

#include "platform/core/JsonFile.h"
#include "platform/core/Registry.h"

namespace game {

const ShipReach& ShipReach::Read(const std::string& assetRoot) {
  // Inserting into a map moves no other entry, so references already handed out survive later
  // roots; a failed read adds nothing.
  static std::map<std::string, ShipReach> read;
  if (auto it = read.find(assetRoot); it != read.end()) return it->second;
  platform::LoadContext ctx;
  ctx.file = assetRoot + "/ship_reach.json";
  std::optional<platform::Json> j;
  try {
    j = platform::ReadJsonFile(ctx.file, platform::file_limits::kSmall);
  } catch (const platform::JsonFileError& e) {
    ctx.Fail(e.what());
  }
  if (!j) ctx.Fail("the ship's reach is missing");
  ShipReach reach;
  platform::Codec<ShipReach>::Read(reach, *j, ctx);
  // Written as !(x > 0) so that NaN is refused too.
  if (!(reach.jumpSpeed > 0) || !(reach.gravity > 0) || reach.galaxySpeeds.empty()) {
    ctx.Fail("needs a jumpSpeed and a gravity above 0 and a speed for each galaxy");
  }
  return read.emplace(assetRoot, std::move(reach)).first->second;
}

void ShipReach::Describe(platform::TypeBuilder<ShipReach>& t) { QUORVEL_FIELDS(t, jumpSpeed, gravity, galaxySpeeds); }

}  // namespace game
