// The engine's log: plain text lines in three levels, written to standard error, to an
// optional file and to any number of sinks (tests capture lines through a sink).
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace log {

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

// Returns an id for RemoveSink.
int AddSink(LogSink sink);
void RemoveSink(int id);
// Standard error is on by default; tests and benchmarks turn it off.
void SetStderr(bool on);
// Also append every line to this file (empty path: no file). Returns false if it cannot be opened.
bool SetFile(const std::string& path);

}  // namespace log

// Joins its arguments as an ostream would print them: Str("Level ", 3) == "Level 3".
template <typename... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

// Collects every log line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // Number of lines that contain the given text.
  int Count(std::string_view text) const;
  int Count(LogLevel level, std::string_view text) const;
  bool Has(std::string_view text) const { return Count(text) > 0; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int sink_ = 0;
};

}  // namespace platform
