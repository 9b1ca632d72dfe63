// Scene, template and level files: any bytes are read and built, or refused with an error that
// names the file; nothing else may escape, crash or hang.
#include "FuzzSupport.h"
#include "platform/core/JsonFile.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::RegisterEverything();
  platform::World world;
  world.scenes().NewEmptyScene("Fuzz");
  world.time().fixedFrameDelta = 0.02f;
  try {
    platform::Json scene = platform::ParseJson(fuzzsupport::Text(data, size), "scenes/fuzz.json");
    if (scene.is_object() && scene.contains("objects")) {
      platform::SceneBuilder::BuildScene(world, scene, "scenes/fuzz.json");
    } else {
      world.Instantiate(*platform::Templates::FromJson("templates/fuzz.json", scene));
    }
  } catch (const platform::JsonFileError&) {
  } catch (const platform::SceneError&) {
  }
  return 0;
}
