// Registers the components of best times, replays, the run summary and the ghost with the engine.
#pragma once

namespace game {
void RegisterRecordsTypes();
}
