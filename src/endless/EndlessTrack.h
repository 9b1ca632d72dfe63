// The endless run: a track that goes on as long as the ship survives, laid ahead of it from a
// fixed set of floors, walls and crystals that are moved on from behind the ship, so memory stays
// flat however far it flies. Its shape comes from EndlessCourse; the daily track seeds it with
// the date. It counts the distance and the crystals, and when the ship is lost keeps the best of
// both for the galaxy's look (or for the day) beside the other records, with the path of the
// best run, whose ghost flies beside the ship on the next runs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "endless/EndlessBackdrop.h"
#include "endless/EndlessCourse.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"
#include "state/SceneNames.h"

namespace platform {
class StringTable;
class World;
}  // namespace platform

namespace game {

class Crystal;
class GameplayManager;
class RotationScript;

class EndlessTrack : public platform::Component {
 public:
  static constexpr const char* kScene = scenes::kEndless;
  // Today's track or an endless run: chosen for the world before the scene loads (the menu's
  // buttons, the command line), kept across loads.
  static void Choose(platform::World& world, bool dailyTrack);

  platform::Handle<GameplayManager> gameplayManager;
  platform::Handle<platform::SceneObject> carrier;
  platform::TemplateRef crystalTemplate;
  platform::Handle<platform::Text> titleText;     // "Endless" or "Daily 1/4/2027"
  platform::Handle<platform::Text> distanceText;  // "123 m"
  platform::Handle<platform::Text> crystalText;   // "4"
  platform::Handle<platform::Text> resultText;    // on the failed panel: this run and the best

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The command line's --endless / --daily: the run starts straight away.
  static void Prepare(platform::World& world, bool dailyTrack);
  // Today's date as YYYYMMDD, the daily track's seed.
  static int Today();
  // The daily track's title for a date (YYYYMMDD) in the table's language and its form of a
  // date ("Daily 1/4/2027", "Tagesstrecke 04.01.2027"); in English without a table.
  static std::string DailyTitle(int date, const platform::StringTable* strings);
  // Far down the track the world is moved back toward the origin, by this much at a time, once
  // the ship is this far from it.
  static constexpr float kRecentreBy = EndlessCourse::kRebase, kRecentreAt = 1.5f * kRecentreBy;

  float Distance() const { return distance_; }
  int Crystals() const { return crystals_; }

  static void Describe(platform::TypeBuilder<EndlessTrack>& t);

 private:
  bool daily_ = false;  // as chosen when the run started
  // Enough that the oldest of each is always behind the ship when it is laid again ahead.
  static constexpr size_t kFloors = 24, kWalls = 10, kCrystals = 12, kSweepers = 6;
  // The ghost's path: the carrier's place across and up at each metre, for this many metres.
  static constexpr size_t kGhostMetres = 5000;
  struct Best {
    float distance = 0;
    int crystals = 0;
    int ship = 0;
    std::vector<platform::Vec2> path;
  };
  void Place(const EndlessFloor& floor);
  void Recentre();
  void ShowTitle();
  std::string RecordFile() const;
  Best ReadBest() const;
  void End();

  Best best_;  // before this run
  std::vector<platform::Vec2> path_;
  platform::Handle<platform::SceneObject> ghost_;
  std::unique_ptr<EndlessCourse> course_;
  std::array<platform::Handle<platform::SceneObject>, kFloors> floors_;
  std::array<platform::Handle<platform::SceneObject>, kWalls> walls_;
  std::array<platform::Handle<Crystal>, kCrystals> crystalPool_;
  std::array<platform::Handle<RotationScript>, kSweepers> sweepers_;
  std::array<bool, kSweepers> turnPending_{};  // laid this frame: turned once every spinner has spun
  std::array<float, kSweepers> sweepPhase_{};  // the angle each spinner has as the ship comes level with it
  std::array<bool, kCrystals> counted_{};
  size_t nextFloor_ = 0, nextWall_ = 0, nextCrystal_ = 0, nextSweeper_ = 0;
  float speed_ = 3;
  // The course's z plus this is the world's z: the course and the world are each taken back
  // toward the origin on schedules of their own.
  float courseToWorld_ = 0;
  int recentred_ = 0;
  EndlessBackdrop backdrop_;
  int titleGeneration_ = -1;
  std::string surroundingsPath_;  // of the string table the title was made in
  float aheadZ_ = 0;              // where the last floor laid ends
  float startZ_ = 0;
  float distance_ = 0;
  int crystals_ = 0;
  int shownMetres_ = -1, shownCrystals_ = -1;
  int galaxy_ = 0;
  bool failed_ = false;  // told by the gameplay manager
  bool ended_ = false;
};

}  // namespace game
