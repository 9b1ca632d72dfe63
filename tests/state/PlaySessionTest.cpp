// The play session: the choices as the preference store holds them under their own keys, and
// the edition the world's build list belongs to.
#include "state/PlaySession.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "support/GameWorld.h"

namespace {

using game::PlaySession;

TEST(PlaySession, ReadsTheChoicesUnderTheirKeysAndTheEditionOfTheBuildList) {
  testsupport::GameWorld game;
  EXPECT_EQ(PlaySession::Read(*game).galaxy, 0) << "nothing stored reads as 0";
  platform::PreferenceStore& prefs = platform::Prefs(*game);
  prefs.SetInt("SelectedGalaxyIndex", 2);
  prefs.SetInt("SelectedLevelIndex", 7);
  prefs.SetInt("SelectedShipIndex", 1);
  prefs.SetInt("SelectedColorIndex", 3);
  const struct {
    std::string list, edition;
  } cases[] = {{"current", "current"}, {"classic", "classic"}, {"", "current"}};
  for (const auto& c : cases) {
    if (c.list.empty()) {
      game->scenes().SetBuildList({"Start", "Menu"});
    } else {
      game.UseEdition(c.list);
    }
    const PlaySession session = PlaySession::Read(*game);
    EXPECT_EQ(session.galaxy, 2);
    EXPECT_EQ(session.level, 7);
    EXPECT_EQ(session.ship, 1);
    EXPECT_EQ(session.colour, 3);
    EXPECT_EQ(session.edition, c.edition) << (c.list.empty() ? "a list set by hand" : c.list);
  }
}

}  // namespace
