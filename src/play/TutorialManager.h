// The first-run lessons, on the ship's carrier: each prompt zone the ship flies into shows the
// next prompt and slows time down until the zone is left or the prompt is answered. The second
// prompt teaches the jump (space, or a touch on the prompt), the third the steering (the
// "Horizontal" axis or a sideways tilt); once the third is answered or left behind, later starts
// go to the main menu. A tilt counts from the pose the device held when the prompt came up: a
// phone held upright reads about -1 along y at rest, which is no answer.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class TutorialManager : public platform::Component {
 public:
  std::vector<platform::Handle<platform::SceneObject>> tutorialPanels;
  int panelCounter = 0;
  float tiltThreshold = 0.2f;

  static constexpr const char* ZoneTag = "Tutorial";
  static constexpr float PromptTimeScale = 0.15f;

  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // The touch answer to the jump prompt, bound to a button on it.
  void OnJumpTutorialComplete();

  static void Describe(platform::TypeBuilder<TutorialManager>& t);
 private:
  bool SteeringInput() const;
  platform::Vec3 restingTilt_{0, 0, 0};  // the device's reading when the tilt prompt came up
  // Hides prompt `index` and lets time run at full speed; true when it was showing. A warning
  // when there is no such prompt.
  bool HidePrompt(int index);
  // An answer to prompt `index`: hides it as above and says so when it was showing.
  void Answer(int index);
  void MarkTutorialDone();
};

}  // namespace game
