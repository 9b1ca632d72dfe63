#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace platform {

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  pendingBurst_ = burstCount;
  // An inactive system keeps its burst for the first frame it is active.
  if (object().ActiveInHierarchy() && enabled()) {
    Emit(pendingBurst_);
    pendingBurst_ = 0;
  }
}

void ParticleSystem::Stop() {
  playing_ = false;
  pendingBurst_ = 0;
}

bool ParticleSystem::IsEmitting() const { return playing_ && (looping || cycleTime_ < duration); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A hidden system leaves nothing hanging in the air; it picks up again when shown.
  particles_.clear();
}

void ParticleSystem::Update() { Simulate(world().time().deltaTime); }

namespace {
// Sparks draw from their own numbers: how many fly must never shift the game's random sequence.
Random& SparkRandom() {
  static Random random(0x5eed5);
  return random;
}
}  // namespace

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Random& rnd = SparkRandom();
  Quat rot = worldSpace ? transform().Rotation() : Identity();
  Vec3 origin = worldSpace ? transform().Position() : Vec3(0);
  float cosMax = std::cos(glm::radians(Clamp(spread, 0, 180)));
  // A burst's room at once, rather than doubling its way there.
  const size_t wanted =
      std::min(particles_.size() + static_cast<size_t>(count), static_cast<size_t>(std::max(maxParticles, 0)));
  if (wanted > particles_.capacity())
    particles_.reserve(std::max(wanted, std::min(2 * particles_.capacity(), static_cast<size_t>(maxParticles))));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float cosT = rnd.Range(std::min(cosMax, 1.0f), 1.0f);
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = rnd.Range(0.0f, 6.2831853f);
    Vec3 dir = rot * Vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.position = origin;
    if (emitRadius > 0) {
      Vec3 off(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f));
      p.position += rot * (off * emitRadius);
    }
    p.velocity = dir * (speed * (1 + rnd.Range(-speedRandom, speedRandom)));
    p.lifetime = std::max(0.01f, lifetime * (1 + rnd.Range(-lifetimeRandom, lifetimeRandom)));
    p.size = size * (1 + rnd.Range(-sizeRandom, sizeRandom));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_ || !object().ActiveInHierarchy()) return;
  if (pendingBurst_ > 0) {
    Emit(pendingBurst_);
    pendingBurst_ = 0;
  }
  float before = cycleTime_;
  cycleTime_ += dt;
  float span = dt;
  if (looping && duration > 0) {
    if (cycleTime_ >= duration) {
      // However short the cycle, the frame passes every cycle start in one step: a cycle far
      // shorter than a frame must not turn into a loop that subtraction cannot finish.
      double cycles = std::floor(static_cast<double>(cycleTime_) / duration);
      cycleTime_ = std::fmod(cycleTime_, duration);
      // Each burst adds particles until the system is full; more would find no room.
      for (double b = 0; burstCount > 0 && b < cycles && static_cast<int>(particles_.size()) < maxParticles; ++b) {
        Emit(burstCount);
      }
    }
  } else if (!looping) {
    // The last partial frame of the cycle still emits its share.
    span = Clamp(std::min(cycleTime_, duration) - before, 0, dt);
  }
  emitDebt_ += emissionRate * span;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  if (!looping && cycleTime_ >= duration && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

namespace {
Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <typename T>
T Gradient(const std::vector<T>& keys, float t, T fallback) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys[0];
  float x = Clamp01(t) * static_cast<float>(keys.size() - 1);
  size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  float f = x - static_cast<float>(i);
  return keys[i] * (1 - f) + keys[i + 1] * f;
}
}  // namespace

Color ParticleSystem::ColorAt(float t) const { return Gradient(colorOverLife, t, Color{}); }
float ParticleSystem::SizeAt(float t) const { return Gradient(sizeOverLife, t, 1.0f); }

void ParticleSystem::OnOriginShifted(Vec3 offset) {
  if (!worldSpace) return;
  for (Particle& p : particles_) p.position += offset;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  QUORVEL_FIELDS(t, emissionRate, burstCount, lifetime, lifetimeRandom, speed, speedRandom, size, sizeRandom,
                 sizeOverLife, colorOverLife, spread, emitRadius, gravity, drag, duration, looping, playOnAwake,
                 worldSpace, maxParticles, glow);
  QUORVEL_OPERATIONS(t, Play, Stop, Clear);
}

}  // namespace platform
