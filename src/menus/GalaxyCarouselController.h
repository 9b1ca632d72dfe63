// The galaxy panel of level selection: one galaxy at a time, a picture and a name, paged with
// previous and next through a short cross-fade of the picture; the buttons at the two ends of
// the list are greyed out with their disabled looks. It stores nothing: the level selection
// handler reads the galaxy shown when the player picks it.
#pragma once

#include <vector>

#include "menus/GalaxyData.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace game {

class GalaxyCarouselController : public platform::Component {
 public:
  platform::Handle<platform::UiImage> galaxyImage;
  platform::Handle<platform::Button> previousButton;
  platform::Handle<platform::Button> nextButton;
  platform::Handle<platform::Text> galaxyNameText;
  platform::Handle<platform::SceneObject> galaxySelectionPanel;
  platform::Handle<platform::SceneObject> shipSelectionPanel;
  platform::Handle<platform::SceneObject> levelSelectionPanel;
  std::vector<GalaxyData> galaxyData;
  platform::SpriteRef previousButtonNormalSprite;
  platform::SpriteRef previousButtonDisabledSprite;
  platform::SpriteRef nextButtonNormalSprite;
  platform::SpriteRef nextButtonDisabledSprite;
  platform::Handle<platform::SceneObject> shipAnchor;
  float fadeDuration = 0.5f;
  // Drawn over the picture while the galaxy shown is not reached yet (its first level still
  // locked); may be empty. Only the look changes: the galaxy can still be picked.
  platform::Handle<platform::SceneObject> notReachedMark;

  int currentGalaxyIndex = 0;
  bool isTransitioning = false;

  void Start() override;
  void Update() override;

  void OnNextButtonClicked();
  void OnPreviousButtonClicked();
  void UpdateButtonStates();
  // The record at `index`, or nullptr outside the list.
  const GalaxyData* GetGalaxyData(int index) const;
  void OnGalaxySelectionBackButtonClicked();

  static void Describe(platform::TypeBuilder<GalaxyCarouselController>& t);

 private:
  platform::Routine SwitchGalaxy(int newIndex);
  platform::Routine FadeAlpha(float startAlpha, float endAlpha);
  void ShowGalaxy(int index);
  int skyShown_ = -1;  // the galaxy whose sky is behind the panel, -1 for none yet
  int Count() const { return static_cast<int>(galaxyData.size()); }
};

}  // namespace game
