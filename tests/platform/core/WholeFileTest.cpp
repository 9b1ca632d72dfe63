// Reading a data file whole: what a kind's limit and a regular file allow is read as it is (through
// a symlink too, up to the last byte the limit allows); nothing there is "cannot be opened".
// What is refused is tested kind by kind in tests/app/UnreadableFilesTest.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/JsonFile.h"
#include "support/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;

struct ReadCase {
  const char* name;
  std::function<void(const std::string& file)> make;  // what is put at the file's place
  size_t limit;
  std::optional<std::string> read;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class WholeFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WholeFile, ReadsWhatARegularFileWithinItsLimitHolds) {
  testsupport::ScratchFolder folder("quorvel-whole-file");
  const std::string file = folder.File("data.json");
  GetParam().make(file);
  EXPECT_EQ(platform::ReadWholeFile(file, GetParam().limit), GetParam().read);
}

void Write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

INSTANTIATE_TEST_SUITE_P(
    Files, WholeFile,
    ::testing::Values(ReadCase{"a small file", [](const std::string& f) { Write(f, "[1, 2]"); }, 100, "[1, 2]"},
                      ReadCase{"a file exactly at the limit", [](const std::string& f) { Write(f, "[1, 2]"); }, 6,
                               "[1, 2]"},
                      ReadCase{"an empty file", [](const std::string& f) { Write(f, ""); }, 6, ""},
                      ReadCase{"a symlink to a file",
                               [](const std::string& f) {
                                 Write(f + ".real", "{}");
                                 fs::create_symlink(f + ".real", f);
                               },
                               6, "{}"},
                      ReadCase{"a long file", [](const std::string& f) { Write(f, std::string(100000, ' ')); }, 100000,
                               std::string(100000, ' ')},
                      ReadCase{"nothing", [](const std::string&) {}, 6, std::nullopt},
                      ReadCase{"a dangling symlink", [](const std::string& f) { fs::create_symlink(f + ".gone", f); },
                               6, std::nullopt}));

}  // namespace
