/*
 * Sets up a replay or an export from the command line options and sets the frame lengths while a
 * replay runs. Install stores the service in the world, where LevelRun looks up the seed and the
 * export path. EndFrame then hands out the length of each following frame and asks to quit once
 * the recording is over. With an export alone, replay_ stays empty and EndFrame does nothing.
 */
#include "records/RunReplay.h"

#include <stdexcept>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace game {

using platform::Str;

void RunReplay::Install(platform::World& world, const GameOptions& cmd) {
  if (cmd.replayFile.empty() && cmd.recordFile.empty()) return;
  // Said before the run is flown, and a device or a folder given by mistake is never replaced.
  if (!cmd.recordFile.empty()) {
    const std::string problem = platform::files::ReplaceableProblem(cmd.recordFile);
    if (!problem.empty()) throw std::invalid_argument(Str("--record: ", cmd.recordFile, " ", problem));
  }
  auto service = std::make_unique<RunReplay>();
  service->exportPath_ = cmd.recordFile;
  if (cmd.replayFile.empty()) {
    world.AddService(std::move(service));
    return;
  }
  RunRecord run;
  platform::InputScript script;
  // Reading, deltas and script all come before the first change to the world, so a bad file leaves
  // it as it was.
  try {
    run = RunRecord::ReadFile(cmd.replayFile);
    service->deltas_ = platform::InputRecorder::DeltasOf(run.inputs, run.frames);
    // RunRecordError is itself a runtime_error, so its handler has to stand before the wider one.
    script = platform::InputScript::Parse(run.inputs, cmd.replayFile);
  } catch (const RunRecordError& e) {
    throw std::invalid_argument(Str("--replay: ", e.what()));  // names the file first
  } catch (const std::runtime_error& e) {
    throw std::invalid_argument(Str("--replay: ", cmd.replayFile, ": ", e.what()));
  }
  // The replay keeps its preferences in memory: what it unlocks never reaches the player's store.
  auto& prefs = *world.AddService(std::make_unique<platform::PreferenceStore>(":memory:"));
  prefs.SetInt(keys::kSelectedGalaxyIndex, run.galaxy);
  prefs.SetInt(keys::kSelectedLevelIndex, run.level);
  prefs.SetInt(keys::kSelectedShipIndex, run.ship);
  prefs.SetInt(keys::kSelectedColorIndex, run.colour);
  prefs.SetFloat(keys::kGyroSensitivity, run.sensitivity);
  if (auto* input = world.GetService<platform::Input>()) {
    // Counts the script from the current frame, so that recorded input lines up with a world that
    // has already run some frames.
    script.StartAtFrame(world.time().frameCount);
    input->LoadScript(std::move(script));
  }
  // The first frame's length is set here, because EndFrame supplies only those after it.
  world.time().fixedFrameDelta = service->deltas_.front();
  platform::log::Info(
      Str("Replaying ", cmd.replayFile, ": galaxy ", run.galaxy, ", level ", run.level, ", ", run.frames, " frames"));
  service->replay_ = std::move(run);
  world.AddService(std::move(service));
  // Must come last: LevelRun::Awake takes its seed from the service and LevelRun::Start reads the
  // chosen level and ship.
  world.scenes().LoadNow(kPlayScene);
}

void RunReplay::EndFrame(platform::World& world) {
  if (!replay_) return;
  ++played_;
  if (played_ > replay_->frames) {
    world.RequestQuit();
    return;
  }
  // With 3 recorded frames and deltas, the ends of frames 1 and 2 set entries 1 and 2, the end of
  // frame 3 repeats the last one, and the end of frame 4 quits. The bound also covers a list
  // shorter than the run.
  world.time().fixedFrameDelta = deltas_[std::min<size_t>(played_, deltas_.size() - 1)];
}

}  // namespace game
