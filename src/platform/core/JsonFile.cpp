#include "platform/core/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/core/StopRequest.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Refuses a document deeper than the limit, or holding more lists and objects than `containers`,
// before anything of it is built. A linear scan of the text: the parser's own per-value callback
// would cost the square of a long list's length.
void CheckShape(std::string_view text, const std::string& source, size_t containers) {
  int depth = 0;
  size_t opened = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((i & 0xffff) == 0) ThrowIfStopRequested();
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        throw JsonFileError(source + ": values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      }
      if (++opened > containers) {
        throw JsonFileError(source + ": holds more than " + std::to_string(containers) + " lists and objects");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

Json Parse(std::string_view text, const std::string& source, size_t containers) {
  CheckShape(text, source, containers);
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    throw JsonFileError(source + ": not valid JSON: " + e.what());
  }
}

}  // namespace

Json ParseJson(std::string_view text, const std::string& source) { return Parse(text, source, SIZE_MAX); }

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, const std::string& source) {
  const std::string& name = source.empty() ? path : source;
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == EACCES || errno == ENOTDIR) return std::nullopt;
    throw JsonFileError(name + ": cannot be read: " + std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw JsonFileError(name + ": cannot be read: " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw JsonFileError(name + ": not a regular file");
  const std::string tooLarge = name + ": larger than " + std::to_string(limit) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > limit) throw JsonFileError(tooLarge);
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  // Reads into `at`, retrying an interrupted read: the bytes read, 0 at the end of the file.
  auto readSome = [&](char* at, size_t room) {
    for (;;) {
      ThrowIfStopRequested();
      const ssize_t n = ::read(fd, at, room);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throw JsonFileError(name + ": cannot be read: " + std::strerror(errno));
    }
  };
  for (;;) {
    if (got < text.size()) {
      const size_t n = readSome(text.data() + got, text.size() - got);
      if (n == 0) break;
      got += n;
      continue;
    }
    // Full at the size the file had: one byte more is looked for before room is made, so the
    // usual file costs its own size and one that grew since is still refused past the limit.
    char extra = 0;
    if (readSome(&extra, 1) == 0) break;
    if (got >= limit) throw JsonFileError(tooLarge);
    text.resize(std::min(limit + 1, std::max<size_t>(text.size() * 2, 4096)));
    text[got++] = extra;
  }
  if (got > limit) throw JsonFileError(tooLarge);
  text.resize(got);
  return text;
}

std::optional<Json> ReadJsonFile(const std::string& path, size_t limit, const std::string& source) {
  std::optional<std::string> text = ReadWholeFile(path, limit, source);
  if (!text) return std::nullopt;
  return Parse(*text, source.empty() ? path : source, limit / file_limits::kBytesPerContainer);
}

}  // namespace platform
