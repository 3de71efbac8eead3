/*
 * Builds the target of an offer request and checks the text the protocol depends on: the
 * configured server, the image path and the offer's JSON. The character tests at the top are ASCII
 * ranges, independent of locale, and the host, port and path checks are built on them. parseOffer
 * gives an offer just when both of its fields have passed; otherwise it gives the reason that ends
 * up in the failed result.
 */
#include "ads/ad_protocol.h"

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/safe_url.h"

namespace ads {
namespace {

bool isAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isUnreserved(char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Dot-separated labels of letters, digits and hyphens.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelLength = 0;
  for (char c : host) {
    if (c == '.') {
      if (labelLength == 0) return false;
      labelLength = 0;
    } else if (isAlnum(c) || c == '-') {
      ++labelLength;
    } else {
      return false;
    }
  }
  // A dot closes a label and resets the count, so an empty label fails: "a..b" at its second dot,
  // "a." here.
  return labelLength > 0;
}

bool isPort(std::string_view port) {
  // Five digits keep the value at 99999 or less, so it cannot overflow before the range test.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (!isDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::string urlEscape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (isUnreserved(c)) {
      out += c;
    } else {
      // Where char is signed, a byte such as 0xC3 is negative and would index outside kHex; as
      // unsigned it gives "%C3".
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string fullscreenRequestTarget(std::string_view advertId, std::string_view platform) {
  return "/v1/fullscreen?app=" + urlEscape(advertId) + "&platform=" + urlEscape(platform);
}

bool isServerAddress(std::string_view server) {
  // Splitting at the last colon leaves any earlier one in the host, where isHostName refuses it.
  std::size_t colon = server.rfind(':');
  if (colon == std::string_view::npos) return false;
  return isHostName(server.substr(0, colon)) && isPort(server.substr(colon + 1));
}

bool isServerRelativePath(std::string_view path) {
  if (path.size() < 2 || path.size() > 1024 || path.front() != '/') return false;
  if (path.find("//") != std::string_view::npos || path.find("..") != std::string_view::npos) {
    return false;
  }
  for (char c : path) {
    // A percent sign is refused too, so dots cannot arrive escaped and pass the ".." test above.
    if (!isUnreserved(c) && c != '/') return false;
  }
  return true;
}

OfferParse parseOffer(std::string_view body) {
  // An offer is one flat object; a few levels leave room for fields added later.
  engine::JsonRead read = engine::readJson(body, {.maxDepth = 8});
  if (!read.value) return {std::nullopt, "the answer is not JSON (" + read.error + ")"};
  const nlohmann::json& answer = *read.value;
  if (!answer.is_object()) return {std::nullopt, "the answer is not a JSON object"};
  auto image = answer.find("image");
  auto click = answer.find("click");
  if (image == answer.end() || !image->is_string()) {
    return {std::nullopt, "the answer has no \"image\" text"};
  }
  if (click == answer.end() || !click->is_string()) {
    return {std::nullopt, "the answer has no \"click\" text"};
  }
  AdOffer offer{image->get<std::string>(), click->get<std::string>()};
  if (!isServerRelativePath(offer.imagePath)) {
    return {std::nullopt, "the image is not a plain path on the advert server"};
  }
  std::optional<std::string> safeClick = engine::safeHttpsUrl(offer.clickUrl);
  if (!safeClick)
    return {std::nullopt, "the click-through address is not an acceptable https address"};
  // The form the opener will be given.
  offer.clickUrl = std::move(*safeClick);
  return {std::move(offer), {}};
}

}  // namespace ads
