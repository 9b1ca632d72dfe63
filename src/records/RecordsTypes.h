// Registers the components of best times, medals, replays and the ghost with the engine.
#pragma once

namespace game {
void RegisterRecordsTypes();
}
