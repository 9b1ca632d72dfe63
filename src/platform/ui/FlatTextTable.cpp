/*
 * Parses one flat JSON object of string pairs in a single forward pass. ReadFlatTextTable walks
 * the grammar, while Reader holds the cursor and answers each step with true or false. A failed
 * step may leave the cursor and its output half way, since the whole read is then given up. Pairs
 * gather in a local map, which replaces the caller's only once the closing brace is followed by
 * nothing but whitespace.
 */
#include "platform/ui/FlatTextTable.h"

#include <cstdint>

namespace platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }

  bool Take(char c) {
    if (AtEnd() || Peek() != c) return false;
    ++at_;
    return true;
  }

  // A JSON string, unescaped into `out`; false for anything JSON refuses in one.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    while (!AtEnd()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++at_;
      } else if (!Utf8(out)) {
        return false;
      }
    }
    return false;
  }

 private:
  // Does no bounds check, so callers test AtEnd first.
  char Peek() const { return text_[at_]; }

  bool Escape(std::string& out) {
    ++at_;  // the backslash
    if (AtEnd()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a second half alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    Encode(code, out);
    return true;
  }

  // Shifts four digits into `code`, which the caller must have set to 0: "00e9" gives 0xE9. The
  // subtraction cannot wrap, as the cursor never passes the end.
  bool Hex4(uint32_t& code) {
    if (text_.size() - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      uint32_t digit = 0;
      if (h >= '0' && h <= '9') {
        digit = static_cast<uint32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        digit = static_cast<uint32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        digit = static_cast<uint32_t>(h - 'A' + 10);
      } else {
        return false;
      }
      code = code * 16 + digit;
    }
    return true;
  }

  // Splits the code into six-bit groups behind a lead byte: 0xE9 becomes C3 A9. Lone surrogate
  // halves never get here, as Escape refuses them.
  static void Encode(uint32_t code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // One well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing past U+10FFFF),
  // copied as it is.
  bool Utf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead == 0xE0) {
      more = 2, low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      more = 2;
    } else if (lead == 0xED) {
      more = 2, high = 0x9F;
    } else if (lead == 0xF0) {
      more = 3, low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      more = 3;
    } else if (lead == 0xF4) {
      more = 3, high = 0x8F;
    } else {
      return false;
    }
    // The lead byte counts too, hence <=: a three-byte sequence (more = 2) with only two bytes
    // left fails here, before any read past the end.
    if (text_.size() - at_ <= static_cast<size_t>(more)) return false;
    for (int i = 1; i <= more; ++i) {
      const auto next = static_cast<unsigned char>(text_[at_ + static_cast<size_t>(i)]);
      if (next < low || next > high) return false;
      // Only the byte after the lead can have a narrowed range; later ones take the full 80 to BF.
      low = 0x80, high = 0xBF;
    }
    out.append(text_.substr(at_, static_cast<size_t>(more) + 1));
    at_ += static_cast<size_t>(more) + 1;
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

bool ReadFlatTextTable(std::string_view text, std::map<std::string, std::string>& table) {
  Reader in(text);
  std::map<std::string, std::string> read;
  in.SkipSpace();
  if (!in.Take('{')) return false;
  in.SkipSpace();
  if (!in.Take('}')) {
    std::string key, value;
    // After a comma the loop demands another key, so a trailing comma, as in {"a":"b",}, fails at
    // String. The empty object is accepted by the test above and never enters the loop.
    for (;;) {
      in.SkipSpace();
      if (!in.String(key)) return false;
      in.SkipSpace();
      if (!in.Take(':')) return false;
      in.SkipSpace();
      if (!in.String(value)) return false;
      read.insert_or_assign(key, value);
      in.SkipSpace();
      if (in.Take('}')) break;
      if (!in.Take(',')) return false;
    }
  }
  in.SkipSpace();
  if (!in.AtEnd()) return false;
  table = std::move(read);
  return true;
}

}  // namespace platform
