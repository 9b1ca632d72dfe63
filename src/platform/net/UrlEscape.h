// Percent-encoding for building query strings and paths from arbitrary text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Encodes every byte except the unreserved A-Z a-z 0-9 - _ . ~ as %XX with upper-case hex; a space
// becomes %20, never '+'. Works on bytes, so UTF-8 text comes out as one %XX per byte.
std::string UrlEscape(std::string_view text);

}  // namespace platform
