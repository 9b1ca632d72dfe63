// Particle systems: starting under inactive parents, bursts, emission over time, stopping.
#include "RenderTestSupport.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

using RenderParticles = rendertest::RenderWorld;

// The lifetime has no random part, so the tests can predict particle counts: a burst of 5, then 50
// a second, each living exactly one second. A null parent leaves the object without one.
ParticleSystem* MakeSystem(World& world, Transform* parent, bool playOnAwake) {
  SceneObject* o = world.CreateObject("Fx", parent);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = playOnAwake;
  ps->emissionRate = 50;
  ps->burstCount = 5;
  ps->lifetime = 1;
  ps->lifetimeRandom = 0;
  return ps;
}

TEST_F(RenderParticles, PlayOnAChildOfAnInactiveParentWorksOnceActivated) {
  struct Case {
    const char* name;
    bool playOnAwake;
    bool playBeforeActivating;
  };
  // The three orders of playing and activating must end in the same state, so one set of checks
  // serves them all.
  const Case cases[] = {
      {"activate then play", false, false}, {"play then activate", false, true}, {"plays on awake", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = world.CreateObject("Explosion");
    // The parent is switched off before the child exists, so the system is never active before the
    // test says so.
    parent->SetActive(false);
    ParticleSystem* ps = MakeSystem(world, &parent->transform(), c.playOnAwake);
    world.Step(3);
    // Time passing under an inactive parent emits nothing, even for a system that plays on awake.
    EXPECT_EQ(ps->ParticleCount(), 0u);
    if (c.playBeforeActivating) ps->Play();
    parent->SetActive(true);
    if (!c.playBeforeActivating && !c.playOnAwake) ps->Play();
    world.Step(5);  // 0.1 s: the burst plus about five more
    EXPECT_TRUE(ps->IsPlaying());
    // Five steps of 0.02 s give 5 + 50 * 0.1 = 10 particles, with one either way for rounding.
    EXPECT_GE(ps->ParticleCount(), 9u);
    EXPECT_LE(ps->ParticleCount(), 11u);
    world.Destroy(parent);
    world.Step(1);
  }
}

TEST_F(RenderParticles, StopEndsEmissionAndTheRestDieOut) {
  ParticleSystem* ps = MakeSystem(world, nullptr, false);
  ps->Play();
  // After 0.2 s there are about 5 + 50 * 0.2 = 15 particles.
  world.Step(10);
  size_t live = ps->ParticleCount();
  EXPECT_GT(live, 10u);
  ps->Stop();
  // Stop takes effect at once, while particles are still alive.
  EXPECT_FALSE(ps->IsPlaying());
  world.Step(1);
  EXPECT_LE(ps->ParticleCount(), live);
  world.Step(60);  // past every particle's lifetime
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(RenderParticles, ANonLoopingSystemFinishesOnItsOwn) {
  ParticleSystem* ps = MakeSystem(world, nullptr, false);
  ps->looping = false;
  // Emission ends after 0.2 s, so 100 a second makes about 20 particles in all. At 0.4 s the count
  // is the same, because each lives for a second.
  ps->duration = 0.2f;
  ps->emissionRate = 100;
  ps->burstCount = 0;
  ps->Play();
  world.Step(20);  // 0.4 s
  EXPECT_TRUE(ps->IsPlaying()) << "particles are still alive";
  EXPECT_GE(ps->ParticleCount(), 19u);
  EXPECT_LE(ps->ParticleCount(), 21u);
  world.Step(60);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  // A system that runs out by itself counts as playing until its last particle is gone, unlike one
  // that was stopped.
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(RenderParticles, ParticlesMoveAlongTheSystemsForwardAndFadeOverLife) {
  ParticleSystem* ps = MakeSystem(world, nullptr, false);
  // Without spread or random speed a particle's place depends on its age alone: at 0.1 s it is 0.4
  // along +X.
  ps->spread = 0;
  ps->speed = 4;
  ps->speedRandom = 0;
  ps->transform().SetEulerAngles({0, 90, 0});  // forward is +X
  ps->Play();
  world.Step(10);
  ASSERT_GT(ps->ParticleCount(), 0u);
  for (const Particle& p : ps->Particles()) {
    Vec3 at = ps->WorldPosition(p);
    EXPECT_NEAR(at.x, 4 * p.age, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
  }
  EXPECT_FLOAT_EQ(ps->ColorAt(0).a, 1);
  EXPECT_FLOAT_EQ(ps->ColorAt(1).a, 0);
  EXPECT_NEAR(ps->SizeAt(0.5f), 0.6f, 1e-5f);
}

TEST_F(RenderParticles, EmittingLeavesTheGamesRandomNumbersAlone) {
  // The second world emits nothing and serves as the reference. Both must start with the same
  // random sequence for the comparison to mean anything.
  World quiet;
  quiet.scenes().NewEmptyScene("Quiet");
  ParticleSystem* ps = MakeSystem(world, nullptr, false);
  ps->Play();
  world.Step(10);
  ASSERT_GT(ps->ParticleCount(), 0u);
  // If particles drew from the world's generator, the two sequences would already be out of step
  // here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(world.random().Value(), quiet.random().Value());
}

TEST_F(RenderParticles, DeactivatingClearsTheParticles) {
  ParticleSystem* ps = MakeSystem(world, nullptr, true);
  world.Step(5);
  EXPECT_GT(ps->ParticleCount(), 0u);
  ps->object().SetActive(false);
  // There is no step in between, so the particles go at the moment of deactivation.
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

}  // namespace
