// What the command line asks of level runs: play a recorded run again (--replay FILE) and write
// the next run out (--record FILE). A replay keeps its preferences in memory (the player's store
// is left alone), picks the recorded level, ship, colour and tilt sensitivity, gives every frame
// the recorded length and the recorded input, and ends the game one frame after the recording.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "records/RunRecord.h"
#include "state/GameOptions.h"
#include "state/SceneNames.h"

namespace game {

class RunReplay : public platform::Service {
 public:
  // The play scene every replay flies in.
  static constexpr const char* kPlayScene = scenes::kGameplay;

  // Sets up a replay or an export from the command line, or does nothing. Throws
  // std::invalid_argument naming the file when the replay cannot be read or the export's target
  // is something other than a regular file.
  static void Install(platform::World& world, const GameOptions& cmd);

  const std::optional<RunRecord>& Replaying() const { return replay_; }
  const std::string& ExportPath() const { return exportPath_; }

  void EndFrame(platform::World& world) override;

 private:
  std::optional<RunRecord> replay_;
  std::vector<float> deltas_;
  uint64_t played_ = 0;
  std::string exportPath_;
};

}  // namespace game
