#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The longest web address the game hands to the system's opener.
inline constexpr std::size_t kMaxUrlLength = 2048;

// The one rule for a web address that may be opened for the player (an advert's click-through,
// a store page): read by libcurl's URL parser, the scheme https (in any case), a host that
// parses (a name of dot-separated labels, an IPv4 address or a bracketed IPv6 address), a port
// from 1 to 65535 if any, no user name, password or login options, printable ASCII only and at
// most kMaxUrlLength bytes. Gives the address in the parser's normal form (scheme in lower
// case, "/" for an empty path), or nothing when the address breaks the rule.
std::optional<std::string> safeHttpsUrl(std::string_view url);

}  // namespace engine
