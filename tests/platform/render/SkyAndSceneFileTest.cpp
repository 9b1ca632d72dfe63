// The sky's named properties, ambient light from the sky, and render components from scene files.
#include "RenderTestSupport.h"
#include "platform/core/SceneBuilder.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/DeformableMesh.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

// Checks the sky material, the ambient light derived from it, and the building of render
// components from scene data. The sky tests work on plain values without a world: a property is
// set by name, then read back, sampled by direction or turned into ambient light by an explicit
// refresh. The scene test parses one JSON scene, builds it into the fixture's world and finds the
// objects by name to compare their fields. Its time-dependent checks come last, since stepping the
// world moves the animation and the particles on.
TEST(RenderSky, PropertiesAreReachableByName) {
  SkyMaterial sky;
  sky.SetFloat("_Rotation", 33);
  EXPECT_FLOAT_EQ(sky.rotation, 33);
  EXPECT_FLOAT_EQ(sky.GetFloat("_Rotation"), 33);
  sky.SetFloat("_Twinkle", 0.25f);
  EXPECT_FLOAT_EQ(sky.GetFloat("_Twinkle"), 0.25f);
  // An unknown name reads as 0 instead of failing.
  EXPECT_FLOAT_EQ(sky.GetFloat("_Never"), 0);
  sky.SetColor("_NebulaColor", {1, 0, 0, 1});
  EXPECT_EQ(sky.nebulaColor, (Color{1, 0, 0, 1}));
}

TEST(RenderSky, TurningTheSkyTurnsItsSamples) {
  SkyMaterial sky;
  sky.nebulaStrength = 2;
  sky.SetFloat("_Rotation", 90);
  // Copied after the strength is set, so the two skies differ in their rotation alone.
  SkyMaterial still = sky;
  still.SetFloat("_Rotation", 0);
  // Turned 90 degrees about +Y, what was ahead (+Z) is now to the right (+X).
  for (Vec3 d : {Vec3(0, 0.3f, 1), Vec3(0.5f, 0.1f, 0.8f), Vec3(-1, 0.6f, 0)}) {
    // The quarter turn takes (0, 0, 1) to (1, 0, 0), so the turned sky seen along the turned
    // direction must match the still sky seen along the old one. Only the turned direction is
    // normalized, so the match also needs Sample to give the same colour for any length of
    // direction.
    Vec3 turned = AngleAxis(90, kUp) * glm::normalize(d);
    Color a = sky.Sample(turned), b = still.Sample(d);
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
  }
}

TEST(RenderSky, AmbientFollowsTheSkysColoursAndRotation) {
  RenderSettings rs;
  rs.sky.nebulaStrength = 1.5f;
  // ambientColor is a stored result. A change to the sky reaches it through this call, which is
  // why each change below is followed by another refresh.
  rs.RefreshEnvironmentLighting();
  Color base = rs.ambientColor;
  EXPECT_GT(base.r + base.g + base.b, 0.05f);

  // Both nebula colours turn green, so no other hue is left in the nebula to hide the shift.
  rs.sky.nebulaColor = rs.sky.nebulaColor2 = {0, 1, 0, 1};
  rs.RefreshEnvironmentLighting();
  EXPECT_GT(rs.ambientColor.g, base.g + 0.02f) << "a green nebula makes the light greener";

  float maxChange = 0;
  Color before = rs.ambientColor;
  for (float angle : {60.0f, 120.0f, 180.0f, 240.0f}) {
    rs.sky.SetFloat("_Rotation", angle);
    rs.RefreshEnvironmentLighting();
    // Keeps the largest change over four angles, because a single angle could happen to give
    // nearly the same light as the start.
    maxChange = std::max(maxChange, std::abs(rs.ambientColor.g - before.g));
  }
  EXPECT_GT(maxChange, 0.002f) << "turning the sky should move the nebula in or out of view";
}

using RenderSceneFiles = rendertest::RenderWorld;

TEST_F(RenderSceneFiles, EveryComponentIsSetFromData) {
  Json scene = Json::parse(R"({"objects": [
    {"name": "Looks", "components": [{"type": "SceneLighting", "fog": true, "fogMode": "exp", "fogDensity": 0.05,
       "fogColor": "#102030", "ambientColor": [0.2, 0.1, 0.3], "bloomIntensity": 0.5,
       "sky": {"rotation": 45, "starDensity": 0.9, "nebulaColor": "#ff00ff"}}]},
    {"name": "Cam", "position": [0, 1, -5], "components": [{"type": "Camera", "fieldOfView": 50, "farClip": 300,
       "clearColor": "#000000", "clearToSky": false}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "color": "#ffeedd", "intensity": 1.4}]},
    {"name": "Ring", "components": [{"type": "MeshRenderer", "mesh": {"shape": "torus", "segments": 12},
       "material": {"color": "#ffffff", "emission": "#00ffff", "glow": 3}}]},
    {"name": "Jelly", "components": [{"type": "DeformableMesh", "mesh": "sphere",
       "blendShapes": [{"name": "wobble", "scale": [1.2, 0.8, 1.2]}], "weights": [40]}]},
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "emissionRate": 30, "burstCount": 8,
       "playOnAwake": false, "colorOverLife": ["#ffffff", "#ff000000"], "sizeOverLife": [1, 0.5, 0]}]},
    {"name": "Door", "components": [{"type": "AnimationPlayer", "defaultState": "swing", "states": [
       {"name": "swing", "length": 2, "loop": false,
        "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]}]}]}]}
  ]})");
  // The values below are read without a frame in between, so building the scene must already have
  // applied the SceneLighting fields to the current settings.
  SceneBuilder::BuildScene(world, scene, "looks.json");
  const RenderSettings& rs = RenderSettings::Current();
  EXPECT_TRUE(rs.fog);
  EXPECT_EQ(rs.fogMode, "exp");
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.05f);
  // The key "rotation" in the data and the property "_Rotation" reach the same value.
  EXPECT_FLOAT_EQ(rs.sky.GetFloat("_Rotation"), 45);
  EXPECT_EQ(rs.sky.nebulaColor, (Color{1, 0, 1, 1}));
  EXPECT_FLOAT_EQ(rs.bloomIntensity, 0.5f);

  auto* cam = world.Find("Cam")->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
  EXPECT_FALSE(cam->clearToSky);
  EXPECT_FLOAT_EQ(world.Find("Sun")->GetComponent<Light>()->intensity, 1.4f);
  auto* ring = world.Find("Ring")->GetComponent<MeshRenderer>();
  EXPECT_FLOAT_EQ(ring->MaterialFor(0)->glow, 3);
  auto* jelly = world.Find("Jelly")->GetComponent<DeformableMesh>();
  EXPECT_FLOAT_EQ(jelly->GetBlendShapeWeight(0), 40);
  // Weights count in percent: at 40 the shape's 0.8 height scale applies by 0.4, so a sphere of
  // height 1 becomes 1 + 0.4 * (0.8 - 1) = 0.92 high.
  EXPECT_NEAR(jelly->WorldBounds().size.y, 0.92f, 1e-3f);
  auto* sparks = world.Find("Sparks")->GetComponent<ParticleSystem>();
  EXPECT_EQ(sparks->burstCount, 8);
  EXPECT_FALSE(sparks->IsPlaying());
  EXPECT_EQ(sparks->colorOverLife.size(), 2u);
  EXPECT_TRUE(sparks->CallMethod("Play"));
  // The burst is there as soon as Play returns. No time has passed yet, so the emission rate has
  // added nothing to the 8.
  EXPECT_EQ(sparks->ParticleCount(), 8u);
  world.Step(50);
  // 50 frames of 0.02 s make one second, half of the two second swing from 0 to 90 degrees.
  EXPECT_NEAR(world.Find("Door")->transform().LocalEulerAngles().y, 45, 0.5f);

  // Copies carry every field along.
  SceneObject* copy = world.Instantiate(*world.Find("Jelly"));
  EXPECT_FLOAT_EQ(copy->GetComponent<DeformableMesh>()->GetBlendShapeWeight(0), 40);
  // The copy refers to the same mesh as the original.
  EXPECT_EQ(copy->GetComponent<DeformableMesh>()->mesh, jelly->mesh);
}

}  // namespace
