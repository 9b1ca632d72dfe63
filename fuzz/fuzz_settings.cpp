// Settings files: merged over the shipped ones and read back by every kind of getter.
#include "FuzzSupport.h"
#include "platform/app/Settings.h"
#include "platform/core/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::RegisterEverything();
  platform::Settings& settings = platform::Settings::Get();
  settings.Clear();
  try {
    nlohmann::json j = platform::ParseJson(fuzzsupport::Text(data, size), "settings.json");
    if (!j.is_object()) return 0;
    settings.Merge(j);
  } catch (const platform::JsonFileError&) {
    return 0;
  }
  for (const char* key : {"display.width", "display", "ads.fillRate", "analytics.collector", "platform", "a.b.c"}) {
    settings.GetInt(key, 1, 1, 100);
    settings.GetDouble(key);
    settings.GetBool(key);
    settings.GetString(key);
  }
  return 0;
}
