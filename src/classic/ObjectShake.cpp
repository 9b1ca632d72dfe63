/*
 * Turns the scene's settings into one endless tween on the component's own object, started from
 * Start or again through the startAnim operation. The second half reads and writes the two choice
 * types in scene data.
 */
#include "classic/ObjectShake.h"

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace game {

void ObjectShake::Start() { startAnim(); }

void ObjectShake::startAnim() {
  // Only the axis named by moveDirection gets a value; the other two are left unset.
  platform::tween::Coordinates to;
  if (moveDirection == "x")
    to.x = moveTo;
  else if (moveDirection == "y")
    to.y = moveTo;
  else if (moveDirection == "z")
    to.z = moveTo;
  else {
    platform::log::Warning(platform::Str("objectShake on '", object().name, "': moveDirection '", moveDirection,
                                         "' is not x, y or z; nothing moves"));
    return;
  }
  // The time covers one pass, so with speed 2 a pingpong takes 4 seconds to go out and return.
  const platform::tween::Options options{
      .time = speed,
      .delay = delay,
      .ease = platform::Ease::Linear,
      .loop = loopType == looptype::pingpong ? platform::tween::Loop::BackAndForth : platform::tween::Loop::Repeat,
      .local = true};
  if (objectType == objecttype::move) {
    platform::tween::MoveTo(object(), to, options);
  } else {
    platform::tween::RotateTo(object(), to, options);
  }
}

// These three act on the object passed in, which need not be the component's own.
void ObjectShake::stopAnim(platform::SceneObject& goObj) { platform::tween::Stop(goObj); }
void ObjectShake::pauseAnim(platform::SceneObject& goObj) { platform::tween::Pause(goObj); }
void ObjectShake::resumeAnim(platform::SceneObject& goObj) { platform::tween::Resume(goObj); }

void ObjectShake::Describe(platform::TypeBuilder<ObjectShake>& t) {
  QUORVEL_FIELDS(t, speed, moveDirection, moveTo, delay, loopType, objectType);
  QUORVEL_OPERATIONS(t, startAnim);
}

}  // namespace game

namespace platform {
namespace {

// Accepts the integers 0 and 1 or the two exact names, where first stands for 0 and second for 1.
// Anything else, such as 2 or "Loop", is reported through the context and leaves v as it was.
template <typename E>
void ReadChoice(E& v, const Json& j, LoadContext& ctx, const char* first, const char* second) {
  if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) return void(v = static_cast<E>(j.get<int>()));
  if (j.is_string() && j.get<std::string>() == first) return void(v = static_cast<E>(0));
  if (j.is_string() && j.get<std::string>() == second) return void(v = static_cast<E>(1));
  ctx.Fail(Str("expected \"", first, "\" or \"", second, "\" (or 0, 1)"));
}

}  // namespace

void Codec<game::looptype>::Read(game::looptype& v, const Json& j, LoadContext& ctx) {
  ReadChoice(v, j, ctx, "pingpong", "loop");
}
// Writes the name rather than the number; Read accepts the same spelling, so saved data loads back
// unchanged.
Json Codec<game::looptype>::Write(const game::looptype& v, SaveContext&) {
  return v == game::looptype::pingpong ? "pingpong" : "loop";
}
void Codec<game::objecttype>::Read(game::objecttype& v, const Json& j, LoadContext& ctx) {
  ReadChoice(v, j, ctx, "move", "rotate");
}
Json Codec<game::objecttype>::Write(const game::objecttype& v, SaveContext&) {
  return v == game::objecttype::move ? "move" : "rotate";
}

}  // namespace platform
