// Times the run of a level in the play scene and keeps it: every frame's input is recorded,
// the carrier's path sampled for the ghost, and when the level ends the run is judged against
// the level's medal times, kept if it is the level's best, shown on the cleared panels (see
// RunSummary) and written out when the command line asked for it. Every run starts its random
// numbers from a seed of its own, kept with the run, so the obstacles' random waits come again
// when it is replayed.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/input/InputRecorder.h"
#include "records/RecordsStore.h"
#include "records/RunRecord.h"

namespace game {

class GameplayManager;

class LevelRun : public platform::Component {
 public:
  platform::Handle<GameplayManager> gameplayManager;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The run so far; complete once Ended().
  const RunRecord& Run() const { return run_; }
  bool Ended() const { return ended_; }
  Medal EarnedMedal() const { return medal_; }
  // The level's best before this run, if it had one.
  const std::optional<LevelRecord>& PreviousBest() const { return previousBest_; }

  static void Describe(platform::TypeBuilder<LevelRun>& t);

 private:
  void SamplePath();
  void End(bool cleared);
  void ShowSummary() const;

  platform::InputRecorder recorder_;
  RunRecord run_;
  std::optional<LevelRecord> previousBest_;
  float nextPathSample_ = 0;
  // The outcome the gameplay manager announced; the run ends on the frame's own update, after it
  // has counted the frame.
  bool cleared_ = false;
  bool failed_ = false;
  bool ended_ = false;
  bool keptAsBest_ = false;
  Medal medal_ = Medal::None;
};

}  // namespace game
