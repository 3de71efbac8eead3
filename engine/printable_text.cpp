/*
 * Walks the text once and copies printable ASCII bytes and whole UTF-8 sequences, writing an
 * escape for each byte that is neither. utf8Length measures and checks a sequence, appendEscape
 * spells out one byte, and printableText moves forward by what was used.
 */
#include "engine/printable_text.h"

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` that is not a C1 control
// character, or 0 when there is none.
std::size_t utf8Length(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  // 0x80 to 0xC1 give 0, being continuation bytes or leads of overlong forms; 0xF5 and up get 3
  // here and are refused on the next line.
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF5 || length == 0 || s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  unsigned char second = byte(1);
  if (lead == 0xC2 && second < 0xA0) return 0;   // U+0080..U+009F
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // above U+10FFFF
  return length;
}

void appendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
  }
}

}  // namespace

std::string printableText(std::string_view text, std::size_t maxBytes) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // The limit counts output bytes and is tested before each piece, so no escape or sequence is
    // split: with a limit of 4, "ab\x1bcd" gives "ab\x1b...".
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8Length(text.substr(i)) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Only one byte is used up, so reading picks up again at the next: E2 82 41 becomes
      // "\xe2\x82A".
      appendEscape(out, c);
      ++i;
    }
  }
  return out;
}

}  // namespace engine
