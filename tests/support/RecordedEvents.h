// What the analytics layer recorded in a test's database, counted by a piece of their text.
#pragma once

#include <string>

#include "platform/analytics/AnalyticsService.h"

namespace testsupport {

inline int CountEventsWith(const std::string& database, const std::string& text) {
  int n = 0;
  for (auto& e : platform::AnalyticsService::ReadEvents(database)) n += e.find(text) != std::string::npos;
  return n;
}

}  // namespace testsupport
