#include "play/PlayHud.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/StringTable.h"
#include "play/GalaxyManager.h"
#include "state/PlaySession.h"

namespace game {

void PlayHud::Start() {
  if (progressFill) fullWidth_ = progressFill->SizeDelta().x;
  if (!galaxyManager || !carrier) return;
  const PlaySession session = PlaySession::Read(world());
  int g = session.galaxy;
  int l = session.level;
  auto& galaxies = galaxyManager->galaxies;
  if (g < 0 || g >= static_cast<int>(galaxies.size())) return;
  if (galaxyLabel) galaxyLabel->SetText(galaxies[static_cast<size_t>(g)].galaxyName);
  auto& levels = galaxies[static_cast<size_t>(g)].levels;
  if (l < 0 || l >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(l)]) return;
  platform::Transform* finish = levels[static_cast<size_t>(l)]->transform().Find("Finish");
  startZ_ = carrier->transform().Position().z;
  if (finish) finishZ_ = finish->Position().z;
  measured_ = finish && finishZ_ > startZ_;
}

void PlayHud::ShowCrystals() {
  const CrystalCount count = tally_.Count(world());
  if (count == shown_) return;
  shown_ = count;
  if (crystalCounter) crystalCounter->SetActive(count.total > 0);
  if (crystalText) crystalText->SetText(platform::Str(count.collected, "/", count.total));
}

void PlayHud::Update() {
  ShowCrystals();
  if (progressBar && progressBar->ActiveSelf() != measured_) progressBar->SetActive(measured_);
  if (!measured_ || !carrier || !progressFill) return;
  // The carrier is switched off when the ship is lost: the bar keeps where it got to.
  if (carrier->ActiveInHierarchy()) {
    progress_ = platform::Clamp01((carrier->transform().Position().z - startZ_) / (finishZ_ - startZ_));
  }
  progressFill->SetSizeDelta(platform::Vec2(fullWidth_ * progress_, progressFill->SizeDelta().y));
  ShowShare();
}

// Rounded down: a ship lost just short of the gate did not fly all of the track. Written once the
// ship is lost (before the failure panel comes in) or while the panel is up, so flying makes no text.
void PlayHud::ShowShare() {
  if (!shareText || (carrier->ActiveInHierarchy() && !shareText->object().ActiveInHierarchy())) return;
  const int percent = static_cast<int>(std::floor(progress_ * 100 + 1e-4f));
  if (percent == sharePercent_) return;
  sharePercent_ = percent;
  platform::StringTable* strings = platform::Strings(world());
  std::string line = strings ? strings->Lookup("play.trackShare") : std::string("{0} % of the track");
  if (size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(percent));
  shareText->SetText(line);
}

void PlayHud::Describe(platform::TypeBuilder<PlayHud>& t) {
  QUORVEL_FIELDS(t, galaxyManager, carrier, galaxyLabel, progressBar, progressFill, shareText, crystalCounter,
                 crystalText);
}

}  // namespace game
