// Log lines carry outside text (a host from the settings, a file's name, a server's answer): each
// message stays one line of bounded length whatever it holds, so nothing it carries forges lines
// of its own or fills the disk, and what it says still reads; a sink that logs leaves the line it
// was handed as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/ScratchFolder.h"

namespace {
using platform::LogCapture;
using platform::LogLevel;

struct LineCase {
  const char* name;
  std::string message;
  std::string line;  // what the log shows of it, after the level's prefix
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

const std::string kLong(10'000'000, 'h');
// Cut so that the line stays whole UTF-8: "é" is two bytes and the cut falls between them.
const std::string kLongAccents = std::string(1999, 'a') + "\xc3\xa9" + std::string(10, 'b');

class LogLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLine, IsOneBoundedLineThatStillReads) {
  testsupport::ScratchFolder folder("quorvel-log-line");
  ASSERT_TRUE(platform::log::SetFile(folder.File("log.txt")));
  LogCapture capture;
  platform::log::Warning(GetParam().message);
  platform::log::SetFile("");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, GetParam().line);
  std::ifstream in(folder.File("log.txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, std::vector<std::string>{"[warning] " + GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LogLine,
    ::testing::Values(
        LineCase{"plain text", "Analytics: host example.org", "Analytics: host example.org"},
        LineCase{"text in other scripts", "Strings: \xc3\xa9t\xc3\xa9 \xe6\x97\xa5",
                 "Strings: \xc3\xa9t\xc3\xa9 \xe6\x97\xa5"},
        LineCase{"a forged line", "host a\r\n[error] forged", "host a\\r\\n[error] forged"},
        LineCase{"other control characters", std::string("a\tb\x1b[2Jc\0d", 10) + "\x7f", "a\\tb\\x1b[2Jc\\x00d\\x7f"},
        LineCase{"a value of megabytes", "host " + kLong,
                 "host " + std::string(1995, 'h') + "... (" + std::to_string(kLong.size() + 5 - 2000) + " more bytes)"},
        LineCase{"a cut inside a character", kLongAccents, std::string(1999, 'a') + "... (12 more bytes)"}));

// Each thread writes its lines through buffers it keeps; a line logged from inside a sink must
// not write over the one that sink is still reading.
TEST(LogSink, ThatLogsGetsItsOwnLineAndLeavesTheOneItReadsWhole) {
  LogCapture capture;
  std::string after;
  int id = platform::log::AddSink([&](LogLevel, std::string_view text) {
    if (text.rfind("seen: ", 0) == 0) return;
    platform::log::Info("seen: " + std::string(text) + " and a longer tail than the line it saw");
    after = std::string(text);
  });
  platform::log::Info("outer line");
  platform::log::RemoveSink(id);
  EXPECT_EQ(after, "outer line");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].text, "outer line");
  EXPECT_EQ(capture.Lines()[1].text, "seen: outer line and a longer tail than the line it saw");
}

}  // namespace
