// Names and the readable one-line form of analytics events (used by --print-events).
#include "platform/analytics/AnalyticsEvent.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace platform {
namespace {

// Compares as unsigned, because where char is signed, bytes from 0x80 up would be negative and
// pass the control test. As it is, UTF-8 letters need no quotes.
bool NeedsQuotes(std::string_view name) {
  if (name.empty()) return true;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\') return true;
  }
  return false;
}

std::string Quoted(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // Two digits each time, high half first: a tab (0x09) becomes \x09.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

std::string UtcTime(std::int64_t timeMs) {
  std::int64_t seconds = timeMs / 1000;
  int millis = static_cast<int>(timeMs % 1000);
  // Division truncates toward zero, so times before 1970 need a borrow. For -1 ms, seconds is 0
  // and millis -1; they become -1 and 999, which prints as 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, millis);
  return full;
}

std::string ShortestDouble(double value) {
  char text[32];
  // to_chars writes no terminating zero, so the text is built from the returned end.
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "?";
  return std::string(text, end);
}

}  // namespace

const char* KindName(AnalyticsKind kind) { return kind == AnalyticsKind::Progression ? "progression" : "design"; }

const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value outside the enumerators; the result is never null, so callers can
  // append it directly.
  return "start";
}

// Matches exactly, case included; an unknown name gives nullopt and the caller picks the fallback.
std::optional<AnalyticsKind> KindFromName(std::string_view name) {
  if (name == "design") return AnalyticsKind::Design;
  if (name == "progression") return AnalyticsKind::Progression;
  return std::nullopt;
}

std::optional<ProgressionStatus> StatusFromName(std::string_view name) {
  if (name == "start") return ProgressionStatus::Start;
  if (name == "complete") return ProgressionStatus::Complete;
  if (name == "fail") return ProgressionStatus::Fail;
  return std::nullopt;
}

// Uses the float overload on purpose: 0.1f widened to double would print as 0.10000000149011612.
std::string ShortestText(float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "?";
  return std::string(text, end);
}

std::string FormatEvent(const AnalyticsEvent& event) {
  std::string line = std::to_string(event.id);
  line += ' ';
  line += KindName(event.kind);
  // An absent status or value leaves no placeholder, so the number of fields varies from line to
  // line.
  if (event.status) {
    line += ' ';
    line += StatusName(*event.status);
  }
  line += ' ';
  line += NeedsQuotes(event.name) ? Quoted(event.name) : event.name;
  if (event.value) {
    line += ' ';
    line += ShortestDouble(*event.value);
  }
  line += event.sent ? " sent " : " unsent ";
  line += UtcTime(event.timeMs);
  return line;
}

}  // namespace platform
