// Mesh descriptions: shapes by name and parameters, or positions, indices and submeshes.
#include "FuzzSupport.h"
#include "platform/core/JsonFile.h"
#include "platform/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    nlohmann::json description = platform::ParseJson(fuzzsupport::Text(data, size), "mesh.json");
    platform::Meshes::ClearCache();
    platform::Meshes::Get(description);
  } catch (const platform::JsonFileError&) {
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
