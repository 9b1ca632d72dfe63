// The player's records: per level the best cleared run (its crystals and time, the medal it earned, its
// replay and the ghost's path). They live in a folder of their own, "records" beside the
// preference store, one file per level, so the preference keys stay the game's own and a damaged
// file costs one level's record at most. A file that cannot be read is set aside as
// "<name>.damaged" with a warning and the level simply has no record yet.
#pragma once

#include <optional>
#include <string>

#include "records/LevelMedals.h"
#include "records/RunRecord.h"

namespace game {

struct LevelRecord {
  RunRecord best;
  Medal medal = Medal::None;
};

class RecordsStore {
 public:
  // `folder` empty: nothing is kept (a world without a data folder).
  explicit RecordsStore(std::string folder);
  // The one beside the preference store of this run.
  static RecordsStore ForThisRun();

  std::optional<LevelRecord> Best(int galaxy, int level) const;
  // Whether a cleared run is better than the best so far: more crystals, or as many in less time.
  static bool Beats(const RunRecord& run, const RunRecord& best);
  // Keeps a cleared run that beats the level's best (or is its first). True when kept.
  bool Offer(const RunRecord& run, Medal medal) const;

 private:
  std::string FileOf(int galaxy, int level) const;

  std::string folder_;
};

}  // namespace game
