// The touch lab played by the real binary from input timelines: what the scene logs is what the
// framework did with two and with three fingers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

// The TouchLab lines of a run, in order.
std::vector<std::string> LabLines(const std::string& output) {
  // The prefix before the mark is dropped along with the mark, so a line logged as "x TouchLab:
  // fade out" is kept as "fade out".
  std::vector<std::string> lines;
  size_t at = 0;
  const std::string mark = "TouchLab: ";
  while ((at = output.find(mark, at)) != std::string::npos) {
    // On a last line with no newline, end is npos: substr then takes the rest of the output, and
    // the next find from npos ends the loop.
    size_t end = output.find('\n', at);
    lines.push_back(output.substr(at + mark.size(), end - at - mark.size()));
    at = end;
  }
  return lines;
}

// Runs the scene for frames steps of 0.02 s on a temporary data directory of its own, which lives
// until the run has returned. The timeline is a file name within the fixtures' input directory.
testsupport::GameRun PlayLab(const std::string& timeline, int frames) {
  testsupport::TempDir dir;
  return testsupport::Quorvel("--headless --fixed-dt 0.02 --frames " + std::to_string(frames) +
                              " --scene TouchLab --data-dir " + dir.path + " --input " + QUORVEL_FIXTURES + "/input/" +
                              timeline);
}

// 215 frames of 0.02 s make 4.3 s of game time, which has to cover the whole timeline. The full
// list is compared, so an extra, missing or reordered line fails, as does a change in the wording
// or rounding of the log.
TEST(TouchLab, TwoFingersDragPinchClickFadeAndPlayASound) {
  testsupport::GameRun run = PlayLab("touchlab_two_fingers.json", 215);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(LabLines(run.output), (std::vector<std::string>{
                                      "finger 0 down on Box1",
                                      "drag began Box1",
                                      "dropped Box1 at (-1.8, 0.2)",
                                      "finger 0 on the pair",
                                      "pinch began",
                                      "pinch ended x1.57 turn 24 deg",
                                      "click on ClickPad (1)",
                                      "double click on ClickPad",
                                      "long click on ClickPad",
                                      "fade out",
                                      "faded out, switching look",
                                      "fade in: look B",
                                      "sound 'click' played",
                                      "finger 1 down on nothing",
                                      "finger 1 up from nothing",
                                  }))
      << run.output;
}

// Box2 is picked up and dropped between "pinch began" and "pinch ended", so the third finger must
// neither end the pinch nor join it. Afterwards Box1 and Crate both begin their drags before
// either is dropped, which shows two drags running at once. The run lasts 80 frames, or 1.6 s.
TEST(TouchLab, ThreeFingersPinchThePairWhileAThirdDragsAndEachFingerKeepsItsObject) {
  testsupport::GameRun run = PlayLab("touchlab_three_fingers.json", 80);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(LabLines(run.output), (std::vector<std::string>{
                                      "finger 0 on the pair",
                                      "pinch began",
                                      "finger 2 down on Box2",
                                      "drag began Box2",
                                      "dropped Box2 at (2.0, 0.9)",
                                      "pinch ended x0.76 turn -35 deg",
                                      "finger 0 down on Box1",
                                      "finger 1 down on Crate",
                                      "drag began Box1",
                                      "drag began Crate",
                                      "dropped Box1 at (-3.2, 0.4)",
                                      "dropped Crate at (3.2, 0.4)",
                                      "click on ClickPad (1)",
                                  }))
      << run.output;
}

}  // namespace
