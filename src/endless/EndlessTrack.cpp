/*
 * Plays one endless or daily run from a fixed set of scene objects. Choose leaves the kind of run
 * in a world service; Start reads it, seeds the course, makes the parked pieces and lays the first
 * stretch. From then on Update measures how far the carrier has come, asks the course for floors
 * and hands them to Place, which moves the next pieces of each ring there. LateUpdate turns newly
 * laid spinners and moves the ghost once the frame's distance is known. World positions kept here
 * have to move with Recentre, and End compares the run with the stored best.
 */
#include "endless/EndlessTrack.h"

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
#include "platform/ui/StringTable.h"
#include "play/Crystal.h"
#include "play/GameplayManager.h"
#include "play/PlayTypes.h"
#include "play/ShipReach.h"
#include "play/obstacles/RotationScript.h"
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

// The service is made on the first call and overwritten after that, so the latest choice is the
// one the next Start finds.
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

// The box and its collider keep their own size here; Place later stretches the object, and so both
// together.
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

// Puts `value` in place of `field` in a line of the strings table, with at least `digits` digits.
void Fill(std::string& line, std::string_view field, int value, int digits = 1) {
  // A line without the field is left alone, and where a field occurs twice the first is filled.
  // Padding adds zeros in front: 4 with two digits becomes "04".
  if (size_t at = line.find(field); at != std::string::npos) {
    std::string number = std::to_string(value);
    if (number.size() < static_cast<size_t>(digits)) number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    line.replace(at, field.size(), number);
  }
}

}  // namespace

// Taken in UTC, so the day turns at the same moment for players everywhere. tm_year counts from
// 1900 and tm_mon from 0: 127, 0 and 4 give 2027 * 10000 + 1 * 100 + 4 = 20270104.
int EndlessTrack::Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

void EndlessTrack::Prepare(platform::World& world, bool dailyTrack) {
  Choose(world, dailyTrack);
  world.scenes().LoadNow(kScene);
}

void EndlessTrack::Start() {
  const auto* choice = world().GetService<EndlessChoice>();
  // With no choice made, as when the scene is opened directly, this is a plain endless run.
  daily_ = choice && choice->daily;
  // Kept within 0 to 2 because it indexes the speeds and forms the material names and record file
  // below.
  galaxy_ = std::clamp(PlaySession::Read(world()).galaxy, 0, 2);
  // The ship's reach as the galaxy manager and the ship movement set it up.
  const ShipReach& reach = ShipReach::Read(world().scenes().AssetRoot());
  const float speed = reach.galaxySpeeds.at(static_cast<size_t>(galaxy_));
  speed_ = speed;
  // The daily track is the date's own; an endless run draws its seed from the run's numbers.
  const uint64_t seed =
      daily_ ? static_cast<uint64_t>(Today()) : static_cast<uint64_t>(world().random().Range(0, INT_MAX));
  course_ = std::make_unique<EndlessCourse>(seed, speed, reach.jumpSpeed, reach.gravity);
  platform::log::Info(Str(daily_ ? "Daily track " : "Endless run, seed ", daily_ ? Today() : static_cast<int64_t>(seed),
                          ", galaxy ", galaxy_, ", speed ", speed));
  if (titleText) {
    // The title is made here, in the player's language, not looked up as one key.
    titleText->textKey.clear();
    ShowTitle();
  }
  surroundingsPath_ = Str("Galaxy", galaxy_, "/Surroundings");

  const std::string g = Str("g", galaxy_, "_");
  for (size_t i = 0; i < kFloors; ++i) {
    platform::SceneObject* floor = Piece(world(), Str("Floor", i), transform(), g + "platform", kFloorLayer);
    floor->tag = "floor";
    for (const char* side : {"RimL", "RimR"}) {
      // A rim has a renderer and no collider. Place takes a floor's children in order as left,
      // then right, so a child added before or between them would upset the sides.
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
  for (size_t i = 0; i < kSweepers; ++i) {
    // A bar spinning about its middle, banded dark across so it reads as a hazard by its pattern.
    platform::SceneObject* pivot = world().CreateObject(Str("Sweeper", i), &transform());
    pivot->transform().SetPosition(Vec3(0, kParked, 0));
    auto* spin = pivot->AddComponent<RotationScript>();
    spin->rotationAxis = RotationAxis::Y;
    // The pivot carries the place and the spin, the bar below it the size. Place looks the bar up
    // by this name.
    platform::SceneObject* bar = Piece(world(), "Bar", pivot->transform(), g + "hazard", kWallLayer);
    constexpr int kBands = 6;
    for (int b = 0; b < kBands; ++b) {
      platform::SceneObject* band = world().CreateObject(Str("Band", b), &bar->transform());
      // In fractions of the bar, so the bands stretch with it. Six bands have their centres from
      // -0.417 to 0.417, each 0.075 of the length wide; the 1.04 lifts them just clear of the
      // bar's faces.
      band->transform().SetLocalPosition(Vec3((static_cast<float>(b) + 0.5f) / kBands - 0.5f, 0, 0));
      band->transform().SetLocalScale(Vec3(0.45f / kBands, 1.04f, 1.04f));
      auto* renderer = band->AddComponent<platform::MeshRenderer>();
      renderer->mesh = platform::Meshes::Shape("box");
      renderer->material = platform::Materials::Find("pattern_dark");
    }
    sweepers_[i] = spin;
  }
  // Without a template the pool stays empty, and Place and Update pass over the empty handles.
  for (size_t i = 0; i < kCrystals && crystalTemplate; ++i) {
    platform::SceneObject* copy = world().Instantiate(*crystalTemplate, &transform());
    copy->transform().SetPosition(Vec3(0, kParked, 0));
    crystalPool_[i] = copy->GetComponent<Crystal>();
  }
  startZ_ = carrier ? carrier->transform().Position().z : 0;
  // Needs daily_ and galaxy_ set above, since they pick the record file.
  best_ = ReadBest();
  // The reserved room is also the limit: Update stops adding points when it is full, so the path
  // does not allocate in flight.
  path_.reserve(kGhostMetres);
  // Two points are the least the ghost can be placed between.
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
  // Update follows at once so that, with an active carrier, the track already reaches kAhead
  // before the ship moves on.
  Place(course_->First());
  Update();
}

// The date is taken apart by division: 20270104 gives the year 2027, the day 4 and, from 202701 %
// 100, the month 1. The braces are part of each field, so "{d}" cannot match inside "{dd}" and the
// order of the fills does not matter.
std::string EndlessTrack::DailyTitle(int date, const platform::StringTable* strings) {
  auto text = [strings](const char* key, const char* english) {
    return strings ? strings->Lookup(key) : std::string(english);
  };
  // The language's own short form: {d} {m} the day and month, {dd} {mm} the same in two digits.
  std::string day = text("date.form", "{m}/{d}/{yyyy}");
  Fill(day, "{yyyy}", date / 10000, 4);
  Fill(day, "{dd}", date % 100, 2);
  Fill(day, "{mm}", date / 100 % 100, 2);
  Fill(day, "{d}", date % 100);
  Fill(day, "{m}", date / 100 % 100);
  std::string title = text("endless.daily", "Daily {0}");
  if (size_t at = title.find("{0}"); at != std::string::npos) title.replace(at, 3, day);
  return title;
}

void EndlessTrack::ShowTitle() {
  const platform::StringTable* strings = platform::Strings(world());
  // Remembered so that Update can tell when the strings have changed; -1 stands for no table.
  // Callers check titleText first.
  titleGeneration_ = strings ? strings->Generation() : -1;
  titleText->SetText(daily_ ? DailyTitle(Today(), strings)
                            : (strings ? strings->Lookup("endless.title") : std::string("Endless")));
}

// The shift moves scene objects but not the positions kept as plain numbers, so those are taken
// back by the same amount. A ship at 768 with its start at 0 comes to 256 with its start at -512:
// still 768 flown.
void EndlessTrack::Recentre() {
  world().ShiftOrigin(Vec3(0, 0, -kRecentreBy));
  ++recentred_;
  startZ_ -= kRecentreBy;
  aheadZ_ -= kRecentreBy;
}

// The offset is the difference of the two counts of steps back. With one Recentre and no course
// rebase yet it is 512 * (0 - 1) = -512, so a floor at course z 840 is laid at world z 328.
void EndlessTrack::Place(const EndlessFloor& course) {
  // Into the world's numbers.
  const float dz = EndlessCourse::kRebase * static_cast<float>(course_->Rebases() - recentred_);
  EndlessFloor f = course;
  f.z0 += dz;
  f.z1 += dz;
  if (f.wall) f.wall->z += dz;
  if (f.sweeper) f.sweeper->z += dz;
  if (f.crystal) f.crystal->z += dz;
  // Set before the floor is checked: Update lays floors until this is far enough ahead, and with
  // the floor objects gone its loop would otherwise not end.
  aheadZ_ = f.z1;
  platform::SceneObject* floor = floors_[nextFloor_].Get();
  nextFloor_ = (nextFloor_ + 1) % kFloors;
  if (!floor) return;
  const float length = f.z1 - f.z0;
  // The centre sits half a thickness down, so that the upper face, not the middle, is at f.top.
  floor->transform().SetPosition(Vec3(f.x, f.top - EndlessCourse::kThickness / 2, (f.z0 + f.z1) / 2));
  floor->transform().SetLocalScale(Vec3(f.width, EndlessCourse::kThickness, length));
  int side = -1;
  for (platform::Transform* rim : floor->transform().Children()) {
    // Local numbers are scaled by the floor, so dividing by its width keeps a rim 0.1 units wide.
    // On a floor 4 wide the centre is at 0.4875 * 4 = 1.95 and the outer side at 2, flush with the
    // edge. In height it rests on the upper face.
    rim->SetLocalPosition(Vec3(side * (0.5f - 0.05f / f.width), 0.5f + 0.04f, 0));
    rim->SetLocalScale(Vec3(0.1f / f.width, 0.08f, 1));
    side = -side;
  }
  if (f.wall) {
    if (platform::SceneObject* wall = walls_[nextWall_].Get()) {
      wall->transform().SetPosition(Vec3(f.wall->x, f.top + EndlessCourse::kWallHeight / 2, f.wall->z));
      wall->transform().SetLocalScale(Vec3(f.wall->width, EndlessCourse::kWallHeight, f.wall->depth));
    }
    // The ring moves on even if this handle was empty, so one lost wall does not block the others.
    nextWall_ = (nextWall_ + 1) % kWalls;
  }
  if (f.sweeper) {
    if (RotationScript* spin = sweepers_[nextSweeper_].Get()) {
      const EndlessFloor::Sweeper& s = *f.sweeper;
      spin->rotationSpeed = s.speed;
      spin->transform().SetPosition(Vec3(s.x, f.top + EndlessCourse::kSweeperHeight, s.z));
      turnPending_[nextSweeper_] = true;
      sweepPhase_[nextSweeper_] = s.phase;
      if (platform::Transform* bar = spin->transform().Find("Bar"))
        bar->SetLocalScale(EndlessCourse::kSweeperBar * Vec3(s.length, 1, 1));
    }
    nextSweeper_ = (nextSweeper_ + 1) % kSweepers;
  }
  if (f.crystal) {
    if (Crystal* crystal = crystalPool_[nextCrystal_].Get()) {
      // Resetting the crystal and clearing its counted_ mark belong together: with the mark left
      // set, collecting this piece again would not add to the total.
      crystal->Reset();
      counted_[nextCrystal_] = false;
      crystal->transform().SetPosition(*f.crystal);
    }
    nextCrystal_ = (nextCrystal_ + 1) % kCrystals;
  }
}

void EndlessTrack::LateUpdate() {
  if (!carrier) return;
  // A spinner laid this frame is turned once this frame's spins are done, so that it comes
  // round to its phase as the ship, flying on at one speed, comes level with it: the timing
  // the course flew it with.
  const float shipZ = carrier->transform().Position().z;
  for (size_t i = 0; i < kSweepers; ++i) {
    RotationScript* spin = sweepers_[i].Get();
    if (!turnPending_[i] || !spin) continue;
    turnPending_[i] = false;
    const float z = spin->transform().Position().z;
    // Turned back by what the bar will spin before the ship arrives. With the ship 9 units short
    // at speed 3, a bar at 50 degrees a second and phase 90 starts at 90 - 150 = -60, and three
    // seconds later stands at 90.
    spin->transform().SetRotation(
        platform::AngleAxis(sweepPhase_[i] + spin->rotationSpeed * (shipZ - z) / speed_, platform::kUp));
  }
  if (!ghost_) return;
  // The ghost flies on at the same forward speed: beside the ship, where the best run was across
  // and up at this distance, until the distance where that run was lost.
  const float at = distance_;
  const auto i = static_cast<size_t>(at);
  // Both neighbouring points must exist, so the ghost also goes once the recorded path runs out,
  // even if that run went further.
  const bool shown = at < best_.distance && i + 1 < best_.path.size();
  ghost_->SetActive(shown);
  if (!shown) return;
  // Entry i is the place at metre i: at 12.25 m this is three quarters of entry 12 and one quarter
  // of entry 13.
  const platform::Vec2 p = glm::mix(best_.path[i], best_.path[i + 1], at - static_cast<float>(i));
  ghost_->transform().SetPosition(Vec3(p.x, p.y, startZ_ + at));
}

void EndlessTrack::Update() {
  if (!course_ || !carrier || ended_) return;
  if (carrier->ActiveInHierarchy()) {
    // Comes before the position is read, so that everything below works in the shifted numbers.
    if (carrier->transform().Position().z >= kRecentreAt) Recentre();
    const Vec3 here = carrier->transform().Position();
    const float z = here.z;
    // Tried again on later frames until the surroundings are found and taken.
    if (!backdrop_.Taken()) {
      if (platform::SceneObject* surroundings = world().Find(surroundingsPath_))
        backdrop_.Take(surroundings->transform(), z);
    }
    backdrop_.Follow(z);
    distance_ = std::max(distance_, z - startZ_);
    // One point for each metre reached. A frame that goes from 2.3 to 4.1 m adds two equal points,
    // for 3 and 4, so that the index stays the metre the ghost looks up.
    while (path_.size() < path_.capacity() && static_cast<float>(path_.size()) <= distance_)
      path_.emplace_back(here.x, here.y);
    // The oldest piece of each kind, long behind the ship, is the one laid again ahead.
    while (aheadZ_ < z + kAhead) {
      // Next may rebase the course, and it has run by the time Place reads the rebase count, so
      // floor and count belong together.
      Place(course_->Next());
    }
  }
  for (size_t i = 0; i < kCrystals; ++i) {
    Crystal* crystal = crystalPool_[i].Get();
    // A crystal stays collected over many frames; the mark makes it count once until Place lays it
    // again.
    if (crystal && crystal->Collected() && !counted_[i]) {
      counted_[i] = true;
      ++crystals_;
    }
  }
  const int metres = static_cast<int>(distance_);
  // Short texts made without a stream stay within the string's own room: no allocation in flight.
  if (distanceText && metres != shownMetres_) distanceText->SetText(std::to_string(metres) + " m");
  if (crystalText && crystals_ != shownCrystals_) crystalText->SetText(std::to_string(crystals_));
  // Both start at -1, so the first pass writes the texts even at zero.
  shownMetres_ = metres;
  shownCrystals_ = crystals_;
  if (titleText) {
    const platform::StringTable* strings = platform::Strings(world());
    if ((strings ? strings->Generation() : -1) != titleGeneration_) ShowTitle();
  }
  if (failed_) End();
}

// An empty name means there is nowhere to keep records: ReadBest then returns zeros and End writes
// nothing.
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
      for (size_t i = 0; path.is_array() && i < path.size() && i < kGhostMetres; ++i) {
        // Stops at the first bad point instead of skipping it, since leaving one out would move
        // the later points to the wrong metre.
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

// Setting ended_ first makes later Updates return at once, so a run is recorded and reported a
// single time.
void EndlessTrack::End() {
  ended_ = true;
  const Best& before = best_;
  // Distance decides and crystals break an exact tie. The full fractions are compared: 812.4 m
  // beats 812.1 m, though both show as 812.
  const bool newBest = distance_ > before.distance || (distance_ == before.distance && crystals_ > before.crystals);
  // The ship and path are left blank because this copy serves just the log and the result text;
  // the file takes them from the session and path_.
  const Best best = newBest ? Best{distance_, crystals_, 0, {}} : before;
  if (const std::string file = RecordFile(); !file.empty() && newBest) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    nlohmann::json path = nlohmann::json::array();
    for (const platform::Vec2& p : path_)
      path.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
    const nlohmann::json doc = {
        {"distance", distance_}, {"crystals", crystals_}, {"ship", PlaySession::Read(world()).ship}, {"path", path}};
    // A failed write is logged and the result is still shown.
    if (std::string error = platform::files::WriteWhole(file, doc.dump()); !error.empty())
      platform::log::Warning(Str("Records: cannot write ", file, ": ", error));
  }
  platform::log::Info(Str(daily_ ? "Daily" : "Endless", " run ended: ", static_cast<int>(distance_), " m, ", crystals_,
                          " crystals; best ", static_cast<int>(best.distance), " m, ", best.crystals, " crystals"));
  if (resultText) {
    const platform::StringTable* strings = platform::Strings(world());
    const char* key = newBest ? "endless.newBest" : "endless.result";
    std::string line = strings ? strings->Lookup(key) : std::string(newBest ? "{0} m, new best!" : "{0} m, best {1} m");
    // The fallback line for a new best has no "{1}", and Fill then leaves it as it is.
    Fill(line, "{0}", static_cast<int>(distance_));
    Fill(line, "{1}", static_cast<int>(best.distance));
    resultText->SetText(line);
  }
}

// Any of these links may be left empty, as each is checked where it is used. Without a carrier,
// though, the track stays at its first floor and no distance is counted.
void EndlessTrack::Describe(platform::TypeBuilder<EndlessTrack>& t) {
  QUORVEL_FIELDS(t, gameplayManager, carrier, crystalTemplate, titleText, distanceText, crystalText, resultText);
}

}  // namespace game
