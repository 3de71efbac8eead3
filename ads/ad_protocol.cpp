#include "ads/ad_protocol.h"

#include <nlohmann/json.hpp>

namespace ads {
namespace {

bool isAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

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
  return labelLength > 0;
}

bool isPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (!isDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// "host", "host:port", "[v6]" or "[v6]:port"; no user information.
bool isAuthority(std::string_view authority) {
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close < 3) return false;
    for (char c : authority.substr(1, close - 1)) {
      if (!isHexDigit(c) && c != ':' && c != '.') return false;
    }
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      hasPort = true;
    }
    return !hasPort || isPort(port);
  }
  std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    hasPort = true;
  }
  return isHostName(host) && (!hasPort || isPort(port));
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
    if (!isUnreserved(c) && c != '/') return false;
  }
  return true;
}

bool isAcceptableClickUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() > kMaxClickUrlLength || !startsWithNoCase(url, kScheme)) return false;
  for (char c : url) {
    // Printable ASCII without space and the characters that never stand bare in an address.
    if (c <= 0x20 || c >= 0x7F) return false;
    if (std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos) return false;
  }
  std::string_view rest = url.substr(kScheme.size());
  std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  return isAuthority(authority);
}

OfferParse parseOffer(std::string_view body) {
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded()) return {std::nullopt, "the answer is not JSON"};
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
  if (!isAcceptableClickUrl(offer.clickUrl)) {
    return {std::nullopt, "the click-through address is not an acceptable https address"};
  }
  return {std::move(offer), {}};
}

}  // namespace ads
