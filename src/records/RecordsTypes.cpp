/*
 * Registers the level run, its summary and the ship's ghost in one call.
 */
#include "records/RecordsTypes.h"

#include "platform/core/Registry.h"
#include "records/GhostShip.h"
#include "records/LevelRun.h"
#include "records/RunSummary.h"

namespace game {

void RegisterRecordsTypes() { QUORVEL_REGISTER(LevelRun, RunSummary, GhostShip); }

}  // namespace game
