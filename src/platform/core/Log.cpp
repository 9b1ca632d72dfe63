#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  int nextId = 1;
  bool toStderr = true;
  std::ofstream file;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

// Messages carry outside text (a host from the settings, a file's name): far longer than any of
// ours, a value is cut, so a huge one cannot fill the disk.
constexpr size_t kMaxLine = 2000;

// One line whatever the message holds, into `line`: control characters are written as escapes, so
// a CR or LF inside a value cannot forge lines of its own. Text beyond kMaxLine bytes is cut
// between two characters and said to be.
void OneLine(std::string_view message, std::string& line) {
  line.clear();
  line.reserve(std::min(message.size(), kMaxLine));
  size_t used = 0;
  for (; used < message.size(); ++used) {
    const auto c = static_cast<unsigned char>(message[used]);
    char escape[8] = {static_cast<char>(c), 0};
    if (c == '\n' || c == '\r' || c == '\t') {
      escape[0] = '\\';
      escape[1] = c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
    }
    const size_t length = escape[1] ? std::strlen(escape) : 1;
    if (line.size() + length > kMaxLine) break;
    line.append(escape, length);
  }
  if (used == message.size()) return;
  // Not in the middle of a character: back to the start of the one that was cut.
  while (used > 0 && (static_cast<unsigned char>(message[used]) & 0xc0) == 0x80) {
    --used;
    line.pop_back();
  }
  line += "... (" + std::to_string(message.size() - used) + " more bytes)";
}

// What writing a line needs, kept by each thread from line to line: once a line of its length has
// been written, writing another allocates nothing (a pickup in steady flight logs one).
struct LineBuffers {
  std::string line;
  std::vector<LogSink> sinks;  // a copy, so that a sink may log or remove itself
  int depth = 0;               // lines being written on this thread: a sink that logs is one more
};
thread_local LineBuffers tBuffers;

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view raw) {
  // A line written from inside a sink has buffers of its own: the outer line's are in use.
  LineBuffers nested;
  LineBuffers& b = tBuffers.depth == 0 ? tBuffers : nested;
  struct Depth {
    Depth() { ++tBuffers.depth; }
    ~Depth() { --tBuffers.depth; }
  } depth;
  OneLine(raw, b.line);
  const std::string_view message = b.line;
  LogState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
      std::cerr << Prefix(level) << message << '\n';
    }
    if (s.file.is_open()) {
      s.file << Prefix(level) << message << '\n';
      s.file.flush();
    }
    b.sinks.clear();
    for (const auto& [id, sink] : s.sinks) b.sinks.push_back(sink);
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  for (const LogSink& sink : b.sinks) sink(level, message);
}

int AddSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void SetStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

bool SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed in any case, so an empty path just ends file logging. A named file is
  // emptied when opened.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::out | std::ios::trunc);
  return s.file.is_open();
}

}  // namespace log

LogCapture::LogCapture() {
  sink_ = log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { log::RemoveSink(sink_); }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  // The comparison adds 0 or 1, so a line holding the text twice counts once.
  for (const Line& l : lines_) n += l.text.find(text) != std::string::npos;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const Line& l : lines_) n += l.level == level && l.text.find(text) != std::string::npos;
  return n;
}

}  // namespace platform
