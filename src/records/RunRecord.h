// One run of a level as it was flown: which level, ship and colour, the random seed the level
// started with, every frame's input (an input timeline, see platform/input/InputRecorder.h),
// how it ended, and the ship's path for the ghost. Kept as the best run of a level and written
// out as a replay file.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace game {

class RunRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RunRecord {
  // The ghost's path is sampled on this beat of run time.
  static constexpr float kPathStep = 0.05f;
  // No run of a level lasts a day (at 60 frames a second): a file saying so is damaged.
  static constexpr uint64_t kMaxFrames = 24ull * 60 * 60 * 60;

  int galaxy = 0;
  int level = 0;
  int ship = 0;
  int colour = 0;
  float sensitivity = 1;  // the tilt sensitivity the run was flown with
  uint64_t seed = 0;
  bool cleared = false;
  uint64_t frames = 0;  // frames from the first to the one the run ended in, both counted
  float time = 0;       // seconds of play (paused time left out)
  int crystals = 0;     // picked up, of the level's crystalTotal (runs kept before crystals: 0 of 0)
  int crystalTotal = 0;
  nlohmann::json inputs = nlohmann::json::object();
  // For a run just flown, its input timeline as JSON text instead: it stands for `inputs` (left
  // empty) wherever the run is written out, with no tree built on the frame the run ends.
  std::string inputsText;
  std::vector<platform::Vec3> path;  // the carrier's place every kPathStep seconds of run time

  // Where the ghost is `seconds` into its run: between samples it glides in a straight line;
  // nothing before the run or after its path ends.
  std::optional<platform::Vec3> PathAt(float seconds) const;

  nlohmann::json ToJson() const;
  // The JSON text of ToJson() with the fields of `extra` beside the run's, written straight out.
  std::string Text(const nlohmann::json& extra = nlohmann::json::object()) const;
  // Throws RunRecordError naming `source` when a field is missing or wrong.
  static RunRecord FromJson(const nlohmann::json& j, const std::string& source);
  static RunRecord ReadFile(const std::string& path);
  // The parsed file; throws RunRecordError when it cannot be opened or is not JSON.
  static nlohmann::json ReadDocument(const std::string& path);
  // Written (with the fields of `extra` beside the run's) to a temporary file first and renamed
  // over `path`, so a crash never leaves half a file behind. False, with a warning, on failure.
  bool WriteFile(const std::string& path, const nlohmann::json& extra = nlohmann::json::object()) const;
};

}  // namespace game
