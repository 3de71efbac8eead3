#pragma once

// The house-advert protocol, kept small:
//   GET http://<host:port>/v1/fullscreen?app=<advert id>&platform=<platform>
//     204 No Content: nothing to show
//     200 with {"image": "/v1/img/<name>.png", "click": "https://..."}: an advert
//   then GET the image path on the same server: a PNG.
// Everything in an answer is untrusted and checked here before it is used.

#include <optional>
#include <string>
#include <string_view>

namespace ads {

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string urlEscape(std::string_view value);

// "/v1/fullscreen?app=...&platform=..." with both values escaped.
std::string fullscreenRequestTarget(std::string_view advertId, std::string_view platform);

// True for "host:port" (a host name or IPv4 address, and a port from 1 to 65535).
bool isServerAddress(std::string_view server);

// A path on the same server: starts with one "/", holds only letters, digits, "-._~/", no "//"
// and no "..". No scheme, host, query, fragment or escapes.
bool isServerRelativePath(std::string_view path);

struct AdOffer {
  std::string imagePath;  // server-relative
  std::string clickUrl;   // https, in the form engine::safeHttpsUrl gives
};

struct OfferParse {
  std::optional<AdOffer> offer;
  std::string error;  // why there is no offer
};

// Parses and checks the body of a 200 answer.
OfferParse parseOffer(std::string_view body);

}  // namespace ads
