// Percent-encoding for building query strings and paths from arbitrary text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Which bytes a service takes as they are, and how it wants the others written.
struct UrlEscapeRule {
  bool (*keeps)(unsigned char c);  // bytes that stay as they are
  bool spaceAsPlus = false;        // a space becomes '+' (form encoding) instead of %20
  bool lowerCaseHex = false;
};

// Keeps only the unreserved A-Z a-z 0-9 - _ . ~ and writes every other byte as %XX in upper-case hex.
bool UrlUnreserved(unsigned char c);
inline constexpr UrlEscapeRule kUnreservedOnly{UrlUnreserved};

// Encodes every byte the rule does not keep as %XX; by default a space becomes %20, never '+'.
// Works on bytes, so UTF-8 text comes out as one %XX per byte.
std::string UrlEscape(std::string_view text, const UrlEscapeRule& rule = kUnreservedOnly);

}  // namespace platform
