#include "engine/safe_url.h"

#include <memory>

#include "engine/curl_library.h"

namespace engine {
namespace {

struct UrlFree {
  void operator()(CURLU* u) const { engine::curl().url_cleanup(u); }
};

// One part of a parsed address; nothing when the address has no such part.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (engine::curl().url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr)
    return std::nullopt;
  std::string out = text;
  engine::curl().free(text);
  return out;
}

// Bytes that never stand bare in an address: controls, space, non-ASCII and the characters an
// address must escape. The parser takes some of them in a path as they are.
bool plainAscii(std::string_view url) {
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return false;
    if (std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos) return false;
  }
  return true;
}

bool isLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The parser checks a bracketed IPv6 host itself; a name must be labels of letters, digits and
// hyphens, none empty, none longer than 63.
bool hostParses(const std::string& host) {
  if (host.empty()) return false;
  if (host.front() == '[') return host.back() == ']';
  std::string_view name = host;
  if (name.back() == '.') name.remove_suffix(1);  // a fully qualified name
  if (name.empty() || name.size() > 253) return false;
  std::size_t label = 0;
  for (char c : name) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if (isLabelChar(c) && ++label <= 63) {
    } else {
      return false;
    }
  }
  return label > 0;
}

bool isPort(const std::string& port) {
  if (port.empty() || port.size() > 5) return false;
  long number = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 65535;
}

// "https://" in any case and then an authority: the parser would also take "https:///x" or
// "https:/x" and read a host out of the path.
bool startsWithAuthority(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return url[kScheme.size()] != '/';
}

}  // namespace

// The browser build's libcurl has no TLS, so https is not among its own schemes: its parser is
// told to read the address all the same (the scheme is checked below).
#ifdef __EMSCRIPTEN__
constexpr unsigned int kParseFlags = CURLU_NON_SUPPORT_SCHEME;
#else
constexpr unsigned int kParseFlags = 0;
#endif

namespace {

// One pass of the parser over an address, with every check; the form it writes back.
std::optional<std::string> normalizedHttpsUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength || !plainAscii(url) || !startsWithAuthority(url))
    return std::nullopt;
  std::unique_ptr<CURLU, UrlFree> parsed(engine::curl().url());
  if (!parsed) return std::nullopt;
  const std::string text(url);
  if (engine::curl().url_set(parsed.get(), CURLUPART_URL, text.c_str(), kParseFlags) != CURLUE_OK)
    return std::nullopt;

  auto scheme = part(parsed.get(), CURLUPART_SCHEME);
  if (!scheme || *scheme != "https") return std::nullopt;  // the parser gives it in lower case
  if (part(parsed.get(), CURLUPART_USER) || part(parsed.get(), CURLUPART_PASSWORD) ||
      part(parsed.get(), CURLUPART_OPTIONS))
    return std::nullopt;
  auto host = part(parsed.get(), CURLUPART_HOST);
  if (!host || !hostParses(*host)) return std::nullopt;
  if (auto port = part(parsed.get(), CURLUPART_PORT); port && !isPort(*port)) return std::nullopt;
  auto whole = part(parsed.get(), CURLUPART_URL);
  if (!whole || whole->size() > kMaxUrlLength) return std::nullopt;
  return whole;
}

}  // namespace

std::optional<std::string> safeHttpsUrl(std::string_view url) {
  // The parser decodes a percent-escaped host but reads it as a number only on a second pass
  // ("https://95%315074/" becomes "https://9515074/", then "https://0.145.49.66/"): an address
  // whose written form is not the parser's own final form is refused, so the address accepted
  // is the one any later reader takes.
  std::optional<std::string> once = normalizedHttpsUrl(url);
  if (!once) return std::nullopt;
  std::optional<std::string> twice = normalizedHttpsUrl(*once);
  if (!twice || *twice != *once) return std::nullopt;
  return once;
}

}  // namespace engine
