/*
 * Writes each log line to standard error and the open file under one mutex, then hands it, without
 * the level prefix, to the registered sinks. The sinks and output settings share a single
 * LogState, created on first use. LogCapture builds on this: it registers a sink when constructed,
 * stores the lines it receives and removes the sink when destroyed.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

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

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::map<int, LogSink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
      std::cerr << Prefix(level) << message << '\n';
    }
    if (s.file.is_open()) {
      s.file << Prefix(level) << message << '\n';
      // Flushed per line, so the last lines before a crash still reach the file.
      s.file.flush();
    }
    // The loop below runs on this copy, so a sink removed meanwhile can still receive the current
    // line.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  for (auto& [id, sink] : sinks) sink(level, message);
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
