// Material libraries: entries building on each other, colours, textures by name.
#include "FuzzSupport.h"
#include "platform/core/JsonFile.h"
#include "platform/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    platform::Materials::LoadLibrary(platform::ParseJson(fuzzsupport::Text(data, size), "materials.json"));
  } catch (const platform::JsonFileError&) {
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
