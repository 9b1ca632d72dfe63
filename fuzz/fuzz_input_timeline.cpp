// Input timelines: read, then played for a few frames against a target that records nothing.
#include "FuzzSupport.h"
#include "platform/core/JsonFile.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Only these two error types count as a proper refusal of bad input; any other exception escapes
  // and the fuzzer reports it as a crash.
  try {
    nlohmann::json doc = platform::ParseJson(fuzzsupport::Text(data, size), "timeline.json");
    platform::InputScript script = platform::InputScript::Parse(doc, "timeline.json");
    platform::InputScriptTarget target;
    // Callbacks with empty bodies let the script run without a World or input service.
    target.emit = [](const platform::InputEvent&) {};
    target.setAxis = [](const std::string&, float) {};
    target.setTilt = [](std::optional<platform::Vec3>) {};
    // Frames 0 to 4 at 0 to 2 seconds.
    for (uint64_t frame = 0; frame < 5; ++frame) script.Advance(frame, static_cast<double>(frame) * 0.5, target);
  } catch (const platform::JsonFileError&) {
  } catch (const platform::InputScriptError&) {
  }
  return 0;
}
