// Turns data (scene files, templates, object nodes) into live objects and live object trees
// back into data for copying.
//
// An object node:
//   {"name": "Ship", "id": "ship", "tag": "Player", "layer": 8 or "Ship", "active": true,
//    "position": [x, y, z], "rotation": [pitch, yaw, roll] or [x, y, z, w], "scale": [x, y, z],
//    "components": [{"type": "PlayerMovement", "enabled": true, "moveSpeed": 3}],
//    "children": [ ...nodes... ],
//    "template": "templates/x.json"}     <- the node is a copy of that template; its own keys
//                                           (name, position, active...) override the template's,
//                                           its "children" are added to the copy's
//    "deferred": true}                   <- with "template": the copy is built into the object
//                                           when the object first becomes active in the hierarchy
//                                           (one level of many is played), not at load. Until
//                                           then the object is only its own keys (the template's
//                                           root gives none of them), so such a node holds no
//                                           components, children or overrides, and references
//                                           reach the object but nothing inside it. A broken
//                                           template file fails that activation with a SceneError.
// References are {"ref": "id"} or {"ref": "id/Child/Path"}; an object's id defaults to its name.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Registry.h"

namespace platform {

class World;
class Transform;
struct Template;
struct CompiledScene;  // a scene file checked and looked up once, for building many times

class SceneBuilder {
 public:
  // Builds a whole scene file's objects into the World's active scene and runs their creation calls.
  static void BuildScene(World& world, const Json& scene, const std::string& file);
  // The same in two steps, for a file loaded again and again (every level restart reloads the
  // play scene): the file checked and compiled (throws SceneError as BuildScene does), then built
  // as often as wanted, each build exactly what BuildScene makes of the file. Not `reused`: built
  // once, its values are read as the objects are built rather than read ahead to be copied in.
  static std::shared_ptr<const CompiledScene> CompileScene(std::shared_ptr<const Json> scene, const std::string& file,
                                                           bool reused = true);
  static void BuildScene(World& world, const CompiledScene& scene);
  // False once the types it was compiled against are registered again: compile it again.
  static bool Current(const CompiledScene& scene);
  // Builds one node (and its subtree) under `parent` and runs the creation calls.
  static SceneObject* BuildObject(World& world, const Json& node, const std::string& file, Transform* parent,
                                  const std::vector<Handle<SceneObject>>& externals = {});
  // Builds a copy of a template under `parent`, as BuildObject builds its root node, from the
  // template compiled by its first copy.
  static SceneObject* BuildCopy(World& world, const Template& source, Transform* parent);
  // Builds the template an object made from a deferred node waits for into it, runs no calls
  // (its activation goes on to them); throws SceneError naming the files, leaving it waiting.
  static void BuildPendingTemplate(SceneObject& object);
  // A node describing `root` and its subtree with every field value.
  static Json Describe(const SceneObject& root, std::vector<Handle<SceneObject>>& externals);
};

}  // namespace platform
