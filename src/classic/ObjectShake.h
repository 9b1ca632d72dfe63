// Sets its own object swinging or turning for ever: one local coordinate runs to a target and
// back (or starts over) at constant speed, after a delay.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

enum class looptype { pingpong = 0, loop = 1 };
enum class objecttype { move = 0, rotate = 1 };

class ObjectShake : public platform::Component {
 public:
  float speed = 0;            // seconds of one pass: a larger value is slower
  std::string moveDirection;  // "x", "y" or "z"
  float moveTo = 0;           // a local position, or a local angle in degrees
  float delay = 1;            // seconds before the animation starts
  looptype loopType = looptype::pingpong;
  objecttype objectType = objecttype::move;

  void Start() override;

  void startAnim();
  // Every animation running on the object, whoever started it.
  void stopAnim(platform::SceneObject& goObj);
  void pauseAnim(platform::SceneObject& goObj);
  void resumeAnim(platform::SceneObject& goObj);

  static void Describe(platform::TypeBuilder<ObjectShake>& t);
};

}  // namespace game

namespace platform {
// By name ("pingpong", "loop"; "move", "rotate") or by number.
template <>
struct Codec<game::looptype> {
  static constexpr const char* kind = "choice";
  static void Read(game::looptype& v, const Json& j, LoadContext& ctx);
  static Json Write(const game::looptype& v, SaveContext&);
};
template <>
struct Codec<game::objecttype> {
  static constexpr const char* kind = "choice";
  static void Read(game::objecttype& v, const Json& j, LoadContext& ctx);
  static Json Write(const game::objecttype& v, SaveContext&);
};
}  // namespace platform
