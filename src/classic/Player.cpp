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
  if (explosion) {
    platform::SceneObject* boom = world().Instantiate(*explosion);
    boom->transform().SetPositionAndRotation(at, platform::Identity());
  }
}

void Player::Describe(platform::TypeBuilder<Player>& t) { QUORVEL_FIELDS(t, explosion, auExplosion); }

}  // namespace game
