// Sparks, exhaust and explosions: particles simulated on the CPU each frame and drawn as glowing
// quads that face the camera. Emission follows the system's forward axis within `spread`.
// Play() may be called while the object is still inactive: the system starts once it is active.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct Particle {
  Vec3 position;  // world space, or the system's own space when worldSpace is off
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
};

class ParticleSystem : public Component {
 public:
  float emissionRate = 10;      // particles per second while playing
  int burstCount = 0;           // emitted at once at the start of each cycle
  float lifetime = 1.2f;        // seconds
  float lifetimeRandom = 0.3f;  // +- this fraction
  float speed = 2;
  float speedRandom = 0.3f;
  float size = 0.3f;
  float sizeRandom = 0.2f;
  std::vector<float> sizeOverLife{1, 0.2f};  // multipliers spread evenly from birth to death
  std::vector<Color> colorOverLife{{1, 0.85f, 0.5f, 1}, {1, 0.35f, 0.1f, 0}};
  float spread = 180;    // half angle of the emission cone in degrees; 180 sends everywhere
  float emitRadius = 0;  // particles start anywhere within this ball
  float gravity = 0;     // downward acceleration
  float drag = 0;        // fraction of speed lost per second
  float duration = 5;    // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  bool worldSpace = true;  // particles stay where they were emitted when the system moves
  int maxParticles = 1000;
  float glow = 1;  // how much the particles feed the bloom

  void Play();
  // Stops emitting; live particles fade out (Clear as well to drop them at once).
  void Stop();
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // From Play until Stop, or until a non-looping cycle has ended and its particles have died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  Vec3 WorldPosition(const Particle& p) const;
  Color ColorAt(float lifeFraction) const;
  float SizeAt(float lifeFraction) const;
  // Advances the system; called every frame with the scaled frame time.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnOriginShifted(Vec3 offset) override;

  static void Describe(TypeBuilder<ParticleSystem>& t);
 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  int pendingBurst_ = 0;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
};

}  // namespace platform
