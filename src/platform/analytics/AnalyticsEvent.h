// One analytics event as the game records it and the outbox keeps it, plus its one-line readable form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

enum class AnalyticsKind { Design, Progression };

struct AnalyticsEvent {
  std::int64_t id = 0;      // outbox row, counts up from 1 and is never reused
  std::int64_t timeMs = 0;  // wall clock, milliseconds since 1970 UTC
  AnalyticsKind kind = AnalyticsKind::Design;
  std::string name;
  std::optional<double> value;              // design events only, when given
  std::optional<ProgressionStatus> status;  // progression events only
  bool sent = false;
};

// Lower-case names used on disk and on the wire: "design", "progression"; "start", "complete", "fail".
const char* KindName(AnalyticsKind kind);
const char* StatusName(ProgressionStatus status);
std::optional<AnalyticsKind> KindFromName(std::string_view name);
std::optional<ProgressionStatus> StatusFromName(std::string_view name);

// "<id> <kind> [<status>] <name> [<value>] sent|unsent <time UTC>", for example
//   1 design GameStart 3 sent 2024-05-01T09:30:00.250Z
//   2 progression complete "Galaxy 0 Level 1" unsent 2024-05-01T09:31:12.004Z
// The name is quoted (with \" \\ \xNN escapes) when it is empty or holds spaces, quotes or control bytes.
std::string FormatEvent(const AnalyticsEvent& event);

// The shortest decimal text that reads back as the same float ("0.1", not "0.100000001").
std::string ShortestText(float value);

}  // namespace platform
