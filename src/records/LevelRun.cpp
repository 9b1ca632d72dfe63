/*
 * Collects one run into run_ frame by frame and closes it once. Awake fixes the seed, Start copies
 * the session's choices, loads the previous best and listens for the outcome, and Update records
 * input, time and path until a clear or a failure has been signalled. End then completes the
 * record, offers it to the store, writes the export and, for a clear, fills the summaries.
 */
#include "records/LevelRun.h"

#include <climits>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Crystal.h"
#include "play/GameplayManager.h"
#include "records/RunReplay.h"
#include "records/RunSummary.h"
#include "state/PlaySession.h"
#include "state/PrefKeys.h"

namespace game {

using platform::Str;

namespace {

const RunReplay* Replay(platform::World& world) { return world.GetService<RunReplay>(); }

// The ghost's path gets room for this much run time at the start, so the frames of a run add
// to it without allocating.
constexpr float kReservedPathSeconds = 120;

std::string SecondsText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(seconds));
  return text;
}

}  // namespace

void LevelRun::Awake() {
  // Before any start call draws a random number.
  const RunReplay* replay = Replay(world());
  // A replay takes its recorded seed; any other run draws one and then restarts the generator from
  // it, so the stored number alone reproduces the sequence.
  run_.seed = replay && replay->Replaying() ? replay->Replaying()->seed
                                            : static_cast<uint64_t>(world().random().Range(0, INT_MAX));
  world().random().Seed(run_.seed);
}

void LevelRun::Start() {
  const PlaySession session = PlaySession::Read(world());
  run_.galaxy = session.galaxy;
  run_.level = session.level;
  run_.ship = session.ship;
  run_.colour = session.colour;
  run_.sensitivity = platform::Prefs(world()).GetFloat(keys::kGyroSensitivity, 1.0f);
  run_.path.reserve(static_cast<size_t>(kReservedPathSeconds / RunRecord::kPathStep));
  // Loaded before this run is offered, so it still holds the old best after End has overwritten
  // the file; the ghost and the summary depend on that.
  previousBest_ = RecordsStore::ForThisRun().Best(run_.galaxy, run_.level);
  // Start calls come before the first physics step, where a level can first end.
  if (GameplayManager* manager = gameplayManager.Get()) {
    manager->LevelCleared.Connect(this, [this] { cleared_ = true; });
    manager->LevelFailed.Connect(this, [this] { failed_ = true; });
  }
}

void LevelRun::SamplePath() {
  if (!gameplayManager || !gameplayManager->planeObject) return;
  const platform::Vec3 at = gameplayManager->planeObject->transform().Position();
  // A long frame fills every beat it skipped: with the next sample due at 0.10 s and the time at
  // 0.22 s, the same place is stored for 0.10, 0.15 and 0.20. Point i thus stays tied to i *
  // kPathStep, which PathAt relies on.
  while (nextPathSample_ <= run_.time) {
    run_.path.push_back(at);
    nextPathSample_ += RunRecord::kPathStep;
  }
}

void LevelRun::Update() {
  if (ended_) return;
  // Sampled before the outcome is looked at, so the frame that ends the run is part of the
  // recording too.
  recorder_.Sample(platform::Input::Of(world()), world().time().unscaledDeltaTime);
  run_.time += world().DeltaTime();
  SamplePath();
  // If both outcomes were signalled before this update, the clear wins.
  if (cleared_) {
    End(true);
  } else if (failed_) {
    End(false);
  }
}

void LevelRun::End(bool cleared) {
  ended_ = true;
  run_.cleared = cleared;
  run_.frames = recorder_.Frames();
  run_.inputsText.clear();
  recorder_.AppendJson(run_.inputsText);
  const CrystalCount crystals = CrystalTally().Count(world());
  run_.crystals = crystals.collected;
  run_.crystalTotal = crystals.total;
  medal_ = MedalFor(cleared, crystals.collected, crystals.total);
  // Kept before it is announced: whoever reads the line may rely on the record being there.
  const RunReplay* replay = Replay(world());
  const bool replaying = replay && replay->Replaying();
  // A replay is never offered as a record, though it can still be exported below, as can a failed
  // run.
  if (!replaying) keptAsBest_ = RecordsStore::ForThisRun().Offer(run_, medal_);
  if (replay && !replay->ExportPath().empty() && run_.WriteFile(replay->ExportPath())) {
    platform::log::Info("Run written to " + replay->ExportPath());
  }
  if (!cleared) {
    platform::log::Info(Str("Run ended: failed after ", SecondsText(run_.time), " at frame ", run_.frames));
    return;
  }
  platform::log::Info(Str("Run ended: cleared in ", SecondsText(run_.time), " at frame ", run_.frames, ", medal ",
                          MedalName(medal_), ", crystals ", run_.crystals, "/", run_.crystalTotal));
  ShowSummary();
}

void LevelRun::ShowSummary() const {
  // keptAsBest_ alone is not enough: it stays false for a replay and when the file could not be
  // written, so the runs are compared again here.
  const bool newBest = !previousBest_ || keptAsBest_ || RecordsStore::Beats(run_, previousBest_->best);
  // The previous best is dereferenced only when newBest is false, which implies that there is one.
  const RunRecord& best = newBest ? run_ : previousBest_->best;
  for (RunSummary* summary : world().FindAll<RunSummary>()) {
    summary->Show("Time " + SecondsText(run_.time),
                  newBest ? "New best!" : Str("Best ", SecondsText(best.time), ", crystals ", best.crystals),
                  medal_ == Medal::None ? "No medal" : MedalName(medal_) + " medal", medal_,
                  Str("Crystals ", run_.crystals, " of ", run_.crystalTotal));
  }
}

void LevelRun::Describe(platform::TypeBuilder<LevelRun>& t) { QUORVEL_FIELDS(t, gameplayManager); }

}  // namespace game
