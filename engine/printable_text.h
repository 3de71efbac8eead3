#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes of outside text a message quotes before it is cut.
inline constexpr std::size_t kQuotedTextBytes = 160;

// Outside text (a file name, a key from a script, a library's error text) made safe to put in a
// one-line message: control characters, DEL and bytes that are not UTF-8 become escapes ("\n",
// "\x1b", ...), and text longer than `maxBytes` is cut with "...". Printable UTF-8 stays as it is.
std::string printableText(std::string_view text, std::size_t maxBytes = kQuotedTextBytes);

}  // namespace engine
