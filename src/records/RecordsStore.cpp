/*
 * Keeps at most one current record file per level, named after galaxy and level. Offer reads the
 * standing best through Best, compares with Beats and replaces the file only for a better run.
 * Best checks what it reads and moves a bad file aside, so the level's next clear counts as its
 * first. With an empty folder nothing is read or written.
 */
#include "records/RecordsStore.h"

#include <filesystem>

#include "platform/app/DeviceInfo.h"
#include "platform/core/Log.h"

namespace game {

namespace fs = std::filesystem;
using platform::Str;

bool RecordsStore::Beats(const RunRecord& run, const RunRecord& best) {
  if (run.crystals != best.crystals) return run.crystals > best.crystals;
  // On an exact tie neither run beats the other, so the older record stays.
  return run.time < best.time;
}

RecordsStore::RecordsStore(std::string folder) : folder_(std::move(folder)) {}

RecordsStore RecordsStore::ForThisRun() {
  const std::string data = platform::DeviceInfo::DataDir();
  return RecordsStore(data.empty() ? std::string() : data + "/records");
}

std::string RecordsStore::FileOf(int galaxy, int level) const {
  return Str(folder_, "/g", galaxy, "_l", level, ".json");
}

std::optional<LevelRecord> RecordsStore::Best(int galaxy, int level) const {
  if (folder_.empty() || galaxy < 0 || level < 0) return std::nullopt;
  const std::string file = FileOf(galaxy, level);
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  try {
    LevelRecord record;
    const nlohmann::json doc = RunRecord::ReadDocument(file);
    record.best = RunRecord::FromJson(doc, file);
    // The content must agree with the file's name: a failed run, or a file copied over from
    // another level, is handled like a damaged one.
    if (!record.best.cleared || record.best.galaxy != galaxy || record.best.level != level) {
      throw RunRecordError(file + ": holds no cleared run of this level");
    }
    // A missing or unknown medal does not cost the record; the run still counts, with None.
    record.medal =
        doc.contains("medal") && doc["medal"].is_string() ? MedalNamed(doc["medal"].get<std::string>()) : Medal::None;
    return record;
  } catch (const RunRecordError& e) {
    std::string aside = file + ".damaged";
    // Looks for a free name, ".damaged", then ".damaged-2", ".damaged-3" and so on, so a file set
    // aside earlier is not overwritten.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = Str(file, ".damaged-", n);
    fs::rename(file, aside, ec);
    platform::log::Warning(Str("Records: ", e.what(), "; set it aside as ", aside, " and play on without it"));
    return std::nullopt;
  }
}

bool RecordsStore::Offer(const RunRecord& run, Medal medal) const {
  if (folder_.empty() || !run.cleared) return false;
  if (auto best = Best(run.galaxy, run.level); best && !Beats(run, best->best)) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  return run.WriteFile(FileOf(run.galaxy, run.level), {{"medal", MedalName(medal)}});
}

}  // namespace game
