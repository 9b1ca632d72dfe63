/*
 * Fills whichever of the panel's text handles are set and tints the medal line.
 */
#include "records/RunSummary.h"

namespace game {

void RunSummary::Show(const std::string& runTime, const std::string& best, const std::string& medalLine, Medal medal,
                      const std::string& crystalsLine) {
  if (runTimeText) runTimeText->SetText(runTime);
  if (crystalsText) crystalsText->SetText(crystalsLine);
  if (bestTimeText) bestTimeText->SetText(best);
  if (!medalText) return;
  medalText->SetText(medalLine);
  // Bronze (1) maps to entry 0 and Gold (3) to entry 2. None wraps to a huge index, which the test
  // below rules out, and leaves the colour unchanged.
  const auto index = static_cast<size_t>(medal) - 1;
  if (medal != Medal::None && index < medalColors.size()) medalText->color = medalColors[index];
}

void RunSummary::Describe(platform::TypeBuilder<RunSummary>& t) {
  QUORVEL_FIELDS(t, runTimeText, bestTimeText, medalText, crystalsText, medalColors);
}

}  // namespace game
