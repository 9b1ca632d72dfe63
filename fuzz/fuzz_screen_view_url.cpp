// The screen-view address built from a host, a title and device facts: whatever they hold, the
// query keeps its shape (no byte that would end or split it).
#include <cstdlib>

#include "FuzzSupport.h"
#include "monetisation/ScreenView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::RegisterEverything();
  // The input is cut at zero bytes into host, title and the facts' texts.
  std::string_view text = fuzzsupport::Text(data, size);
  std::string parts[6];
  for (size_t i = 0, part = 0; i < text.size(); ++i) {
    if (text[i] == '\0' && part < 5) ++part;
    else parts[part] += text[i];
  }
  game::ScreenViewFacts facts;
  facts.width = static_cast<int>(size);
  facts.height = 1920;
  facts.productName = parts[2];
  facts.trackingId = parts[3];
  facts.deviceId = parts[4];
  facts.version = parts[5];
  facts.buildId = parts[1];
  std::string query = game::ScreenViewQuery(parts[1], facts);
  for (char c : query) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '#' || static_cast<unsigned char>(c) >= 127) std::abort();
  }
  game::ScreenViewUrl(parts[0], parts[1], facts);
  return 0;
}
