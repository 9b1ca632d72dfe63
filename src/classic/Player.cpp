#include "classic/Player.h"

#include "classic/FloorMove.h"
#include "classic/GamePlay.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Contact.h"

namespace game {

void Player::OnContactBegin(const platform::Contact& contact) {
  if (!contact.otherObject) return;
  if (contact.otherObject->CompareTag("floor")) GamePlay::grounded = true;
  if (!contact.otherObject->CompareTag("wall")) return;
  platform::log::Info(platform::Str("The ship hit the wall '", contact.otherObject->name, "'"));
  FloorMove::movespeed = 0;
  const platform::Vec3 at = transform().Position();
  object().SetActive(false);
  if (auExplosion) auExplosion->Play();
  // Made in place: its sparks burst in world space the moment it is made, so an explosion made
  // elsewhere and moved afterwards would leave them behind.
  if (explosion) world().Instantiate(*explosion, at, platform::Identity());
}

void Player::Describe(platform::TypeBuilder<Player>& t) { QUORVEL_FIELDS(t, explosion, auExplosion); }

}  // namespace game
