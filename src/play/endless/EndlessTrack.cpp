/*
 * Plays an endless run with a fixed set of pieces. Start picks the seed and speed, builds pools of
 * floors, walls and crystals parked out of reach, reads the stored best and lays the first
 * stretch. Update then measures the distance, records the ship's path and moves the oldest pieces
 * ahead as the course hands out floors. LateUpdate places the ghost of the best run at the
 * distance Update measured. A failure only sets a flag; Update sees it and calls End, which
 * compares, saves and shows the result once.
 */
#include "play/endless/EndlessTrack.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "play/Crystal.h"
#include "play/GameplayManager.h"
#include "play/PlayTypes.h"
#include "play/ShipReach.h"
#include "records/GhostShip.h"
#include "state/PlaySession.h"

namespace game {

using platform::Str;
using platform::Vec3;

namespace {
// The run the world's next endless scene plays.
struct EndlessChoice : platform::Service {
  bool daily = false;
};
}  // namespace

// Keeps one choice per world, made on first use and overwritten afterwards. Start reads it, and a
// world without one gets an ordinary endless run.
void EndlessTrack::Choose(platform::World& world, bool dailyTrack) {
  auto* choice = world.GetService<EndlessChoice>();
  if (!choice) choice = world.AddService(std::make_unique<EndlessChoice>());
  choice->daily = dailyTrack;
}

namespace {

// Floors are laid this far ahead of the ship.
constexpr float kAhead = 70;
// Where the pieces not laid yet wait, far below anything the ship meets. Pieces are never
// switched off and on: that costs the physics and the scene allocations in flight.
constexpr float kParked = -1000;

platform::SceneObject* Piece(platform::World& world, const std::string& name, platform::Transform& parent,
                             const std::string& material, int layer) {
  platform::SceneObject* o = world.CreateObject(name, &parent);
  o->SetLayer(layer);
  o->AddComponent<platform::BoxCollider>();
  auto* renderer = o->AddComponent<platform::MeshRenderer>();
  renderer->mesh = platform::Meshes::Shape("box");
  renderer->material = platform::Materials::Find(material);
  return o;
}

std::string Number(int n) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return std::string(digits, end);
}

}  // namespace

// Packs the UTC date into one number, year * 10000 + month * 100 + day, so the day changes at the
// same moment everywhere. tm_year counts from 1900 and tm_mon from 0, hence the additions.
int EndlessTrack::Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

// The choice has to be stored before the load, because the new scene's Start reads it.
void EndlessTrack::Prepare(platform::World& world, bool dailyTrack) {
  Choose(world, dailyTrack);
  world.scenes().LoadNow(kScene);
}

void EndlessTrack::Start() {
  const auto* choice = world().GetService<EndlessChoice>();
  daily_ = choice && choice->daily;
  galaxy_ = std::clamp(PlaySession::Read(world()).galaxy, 0, 2);
  // The ship's reach as the galaxy manager and the ship movement set it up.
  const ShipReach& reach = ShipReach::Read(world().scenes().AssetRoot());
  const float speed = reach.galaxySpeeds.at(static_cast<size_t>(galaxy_));
  // The daily track is the date's own; an endless run draws its seed from the run's numbers.
  const uint64_t seed =
      daily_ ? static_cast<uint64_t>(Today()) : static_cast<uint64_t>(world().random().Range(0, INT_MAX));
  course_ = std::make_unique<EndlessCourse>(seed, speed, reach.jumpSpeed, reach.gravity);
  platform::log::Info(Str(daily_ ? "Daily track " : "Endless run, seed ", daily_ ? Today() : static_cast<int64_t>(seed),
                          ", galaxy ", galaxy_, ", speed ", speed));
  if (titleText) {
    // Takes the packed number apart again: / 10000 leaves the year, / 100 % 100 the month and %
    // 100 the day.
    const int d = Today();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    titleText->SetText(daily_ ? Str("Daily ", date) : std::string("Endless"));
  }

  const std::string g = Str("g", galaxy_, "_");
  for (size_t i = 0; i < kFloors; ++i) {
    platform::SceneObject* floor = Piece(world(), Str("Floor", i), transform(), g + "platform", kFloorLayer);
    floor->tag = "floor";
    // Place counts on this order: it puts the first child on the negative x side and the second on
    // the positive.
    for (const char* side : {"RimL", "RimR"}) {
      platform::SceneObject* rim = world().CreateObject(side, &floor->transform());
      auto* renderer = rim->AddComponent<platform::MeshRenderer>();
      renderer->mesh = platform::Meshes::Shape("box");
      renderer->material = platform::Materials::Find(g + "edge");
    }
    floor->transform().SetPosition(Vec3(0, kParked, 0));
    floors_[i] = floor;
  }
  for (size_t i = 0; i < kWalls; ++i) {
    platform::SceneObject* wall = Piece(world(), Str("Wall", i), transform(), g + "wall", kWallLayer);
    wall->transform().SetPosition(Vec3(0, kParked, 0));
    walls_[i] = wall;
  }
  // Without a template the pool stays empty, and Place then skips the crystals.
  for (size_t i = 0; i < kCrystals && crystalTemplate; ++i) {
    platform::SceneObject* copy = world().Instantiate(*crystalTemplate, &transform());
    copy->transform().SetPosition(Vec3(0, kParked, 0));
    crystalPool_[i] = copy->GetComponent<Crystal>();
  }
  startZ_ = carrier ? carrier->transform().Position().z : 0;
  best_ = ReadBest();
  // Reserved up front so that recording does not allocate in flight; Update also takes the
  // capacity as the limit for the path.
  path_.reserve(kGhostMetres);
  // The ghost is placed between two neighbouring points, so a path with fewer than two cannot be
  // flown.
  if (gameplayManager && best_.path.size() > 1 && platform::Settings::Get().GetBool("play.showGhost", true)) {
    platform::SceneObject* ghost = world().CreateObject("Ghost", &transform());
    if (GhostShip::MakeModel(world(), gameplayManager->shipTemplates, best_.ship, platform::Materials::Find("ghost"),
                             &ghost->transform())) {
      ghost_ = ghost;
      platform::log::Info(Str("Ghost of the best run flies along: ", static_cast<int>(best_.distance), " m"));
    }
  }
  // The run ends on the update after the failure began, once that frame's distance is counted.
  if (gameplayManager) gameplayManager->LevelFailed.Connect(this, [this] { failed_ = true; });
  // The first floor goes down and sets aheadZ_ before Update runs, since Update only adds floors
  // from aheadZ_ on.
  Place(course_->First());
  aheadZ_ = course_->First().z1;
  Update();
}

// Moves the next piece of each pool to fit the floor described. The pools are used as rings
// without a check that a piece is free, so they must be long enough for the oldest to be behind
// the ship when its turn comes. An index moves on even when its piece is gone, so one lost object
// does not block the ring.
void EndlessTrack::Place(const EndlessFloor& f) {
  platform::SceneObject* floor = floors_[nextFloor_].Get();
  nextFloor_ = (nextFloor_ + 1) % kFloors;
  if (!floor) return;
  const float length = f.z1 - f.z0;
  // Positions are centres: with a top of 0 and a thickness of 0.5 the floor sits at y -0.25, which
  // puts its upper face at 0.
  floor->transform().SetPosition(Vec3(f.x, f.top - EndlessCourse::kThickness / 2, (f.z0 + f.z1) / 2));
  floor->transform().SetLocalScale(Vec3(f.width, EndlessCourse::kThickness, length));
  int side = -1;
  for (platform::Transform* rim : floor->transform().Children()) {
    // Rims inherit the floor's scale, so their widths are divided by its width. For width 4 the
    // offset is 0.5 - 0.0125 = 0.4875, or 1.95 units, and the rim's 0.1 units run from 1.9 to 2,
    // flush with the edge.
    rim->SetLocalPosition(Vec3(side * (0.5f - 0.05f / f.width), 0.5f + 0.04f, 0));
    rim->SetLocalScale(Vec3(0.1f / f.width, 0.08f, 1));
    side = -side;
  }
  if (f.wall) {
    if (platform::SceneObject* wall = walls_[nextWall_].Get()) {
      wall->transform().SetPosition(Vec3(f.wall->x, f.top + EndlessCourse::kWallHeight / 2, f.wall->z));
      wall->transform().SetLocalScale(Vec3(f.wall->width, EndlessCourse::kWallHeight, f.wall->depth));
    }
    nextWall_ = (nextWall_ + 1) % kWalls;
  }
  if (f.crystal) {
    if (Crystal* crystal = crystalPool_[nextCrystal_].Get()) {
      // Both marks are cleared together: with counted_ left set, picking up the reused crystal
      // would not add to the count.
      crystal->Reset();
      counted_[nextCrystal_] = false;
      crystal->transform().SetPosition(*f.crystal);
    }
    nextCrystal_ = (nextCrystal_ + 1) % kCrystals;
  }
}

void EndlessTrack::LateUpdate() {
  if (!ghost_ || !carrier) return;
  // The ghost flies on at the same forward speed: beside the ship, where the best run was across
  // and up at this distance, until the distance where that run was lost.
  const float at = distance_;
  const auto i = static_cast<size_t>(at);
  // Both neighbouring points have to exist. At 12.25 m the ghost is a quarter of the way from
  // point 12 to point 13.
  const bool shown = at < best_.distance && i + 1 < best_.path.size();
  ghost_->SetActive(shown);
  if (!shown) return;
  const platform::Vec2 p = glm::mix(best_.path[i], best_.path[i + 1], at - static_cast<float>(i));
  ghost_->transform().SetPosition(Vec3(p.x, p.y, startZ_ + at));
}

void EndlessTrack::Update() {
  if (!course_ || !carrier || ended_) return;
  if (carrier->ActiveInHierarchy()) {
    const Vec3 here = carrier->transform().Position();
    const float z = here.z;
    distance_ = std::max(distance_, z - startZ_);
    // Point i is the ship's place on reaching metre i. With 2 points and a distance of 2.4, point
    // 2 is added and the loop stops; a frame that crosses several metres stores the same place for
    // each.
    while (path_.size() < path_.capacity() && static_cast<float>(path_.size()) <= distance_)
      path_.emplace_back(here.x, here.y);
    // The oldest piece of each kind, long behind the ship, is the one laid again ahead.
    while (aheadZ_ < z + kAhead) {
      const EndlessFloor& next = course_->Next();
      Place(next);
      aheadZ_ = next.z1;
    }
  }
  for (size_t i = 0; i < kCrystals; ++i) {
    Crystal* crystal = crystalPool_[i].Get();
    if (crystal && crystal->Collected() && !counted_[i]) {
      counted_[i] = true;
      ++crystals_;
    }
  }
  const int metres = static_cast<int>(distance_);
  // Short texts made without a stream stay within the string's own room: no allocation in flight.
  if (distanceText && metres != shownMetres_) distanceText->SetText(Number(metres) + " m");
  if (crystalText && crystals_ != shownCrystals_) crystalText->SetText(Number(crystals_));
  shownMetres_ = metres;
  shownCrystals_ = crystals_;
  if (failed_) End();
}

// An empty name, given when there is no data folder, means records are neither read nor written.
std::string EndlessTrack::RecordFile() const {
  const std::string data = platform::DeviceInfo::DataDir();
  if (data.empty()) return {};
  return daily_ ? Str(data, "/records/daily_", Today(), ".json") : Str(data, "/records/endless_g", galaxy_, ".json");
}

EndlessTrack::Best EndlessTrack::ReadBest() const {
  Best best;
  const std::string file = RecordFile();
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return best;
  try {
    const auto doc = platform::ReadJsonFile(file, platform::file_limits::kSmall);
    if (doc && doc->is_object() && (*doc)["distance"].is_number() && (*doc)["crystals"].is_number_integer()) {
      best.distance = std::max(0.0f, (*doc)["distance"].get<float>());
      best.crystals = std::max(0, (*doc)["crystals"].get<int>());
      if ((*doc)["ship"].is_number_integer()) best.ship = (*doc)["ship"].get<int>();
      const nlohmann::json& path = (*doc)["path"];
      // Points are indexed by metre, so reading stops at the first malformed one: skipping it
      // would shift those after it. What came before is kept.
      for (size_t i = 0; path.is_array() && i < path.size() && i < kGhostMetres; ++i) {
        const nlohmann::json& p = path[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) break;
        best.path.emplace_back(p[0].get<float>(), p[1].get<float>());
      }
    } else {
      platform::log::Warning(Str("Records: ", file, " holds no endless run; play on without it"));
    }
  } catch (const std::exception& e) {
    platform::log::Warning(Str("Records: ", e.what(), "; play on without it"));
  }
  return best;
}

void EndlessTrack::End() {
  ended_ = true;
  const Best& before = best_;
  // Crystals only break a tie in distance, and matching both numbers leaves the stored record
  // alone.
  const bool newBest = distance_ > before.distance || (distance_ == before.distance && crystals_ > before.crystals);
  const Best best = newBest ? Best{distance_, crystals_, 0, {}} : before;
  if (const std::string file = RecordFile(); !file.empty() && newBest) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    nlohmann::json path = nlohmann::json::array();
    for (const platform::Vec2& p : path_)
      path.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
    const nlohmann::json doc = {
        {"distance", distance_}, {"crystals", crystals_}, {"ship", PlaySession::Read(world()).ship}, {"path", path}};
    if (std::string error = platform::files::WriteWhole(file, doc.dump()); !error.empty())
      platform::log::Warning(Str("Records: cannot write ", file, ": ", error));
  }
  platform::log::Info(Str(daily_ ? "Daily" : "Endless", " run ended: ", static_cast<int>(distance_), " m, ", crystals_,
                          " crystals; best ", static_cast<int>(best.distance), " m, ", best.crystals, " crystals"));
  if (resultText) {
    resultText->SetText(newBest ? Str(static_cast<int>(distance_), " m, new best!")
                                : Str(static_cast<int>(distance_), " m, best ", static_cast<int>(best.distance), " m"));
  }
}

// Each of these may be left unset. Without a carrier only the first floor is laid, and Update
// returns before it counts or ends anything.
void EndlessTrack::Describe(platform::TypeBuilder<EndlessTrack>& t) {
  QUORVEL_FIELDS(t, gameplayManager, carrier, crystalTemplate, titleText, distanceText, crystalText, resultText);
}

}  // namespace game
