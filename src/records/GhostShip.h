// The best run of the level flown again beside the player on retries: a see-through copy of the
// ship that run flew, moved along its recorded path by the run time of this run. It has no
// collider and no body, so it touches nothing and cannot change how the run ends. The setting
// "play.showGhost" (false) hides it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"

namespace game {

class GameplayManager;
class LevelRun;

class GhostShip : public platform::Component {
 public:
  platform::Handle<GameplayManager> gameplayManager;
  platform::Handle<LevelRun> levelRun;
  platform::MaterialRef ghostMaterial;

  void Start() override;
  void LateUpdate() override;
  // The copy of the ship being flown, or nullptr when there is no ghost in this run.
  platform::SceneObject* Model() const { return model_.Get(); }
  // A see-through copy of ship `ship` of `templates` under `parent`, with nothing that can touch
  // the player; nullptr when there is no such template.
  static platform::SceneObject* MakeModel(platform::World& world, const std::vector<platform::TemplateRef>& templates,
                                          int ship, const platform::MaterialRef& material, platform::Transform* parent);

  static void Describe(platform::TypeBuilder<GhostShip>& t);

 private:
  platform::Handle<platform::SceneObject> model_;
};

}  // namespace game
