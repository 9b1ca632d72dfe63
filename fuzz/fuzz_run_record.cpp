// Recorded runs (a level's best, a replay file): read as the records store and a replay read them,
// their frame lengths and input timeline taken out, and the ghost's path followed for a while.
#include "FuzzSupport.h"
#include "platform/core/JsonFile.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "records/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    nlohmann::json doc = platform::ParseJson(fuzzsupport::Text(data, size), "run.json");
    game::RunRecord run = game::RunRecord::FromJson(doc, "run.json");
    std::vector<float> deltas = platform::InputRecorder::DeltasOf(run.inputs, run.frames);
    if (deltas.empty()) __builtin_trap();  // a replay takes its first frame's length from them
    platform::InputScript::Parse(run.inputs, "run.json");
    for (float t = -1; t < 30; t += 0.37f) run.PathAt(t);
  } catch (const platform::JsonFileError&) {
  } catch (const game::RunRecordError&) {
  } catch (const platform::InputScriptError&) {}
  return 0;
}
