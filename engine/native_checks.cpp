#include "engine/native_checks.h"

namespace engine {

static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAndroidPackageName(const std::string& id) {
  int parts = 0;
  bool partStart = true;
  for (char c : id) {
    if (partStart) {
      if (!isLetter(c)) return false;
      partStart = false;
      ++parts;
    } else if (c == '.') {
      partStart = true;
    } else if (!isLetter(c) && !isDigit(c) && c != '_') {
      return false;
    }
  }
  return parts >= 2 && !partStart;
}

bool isSafeHttpsUrl(const std::string& url) {
  static const std::string kScheme = "https://";
  if (url.size() > kMaxUrlLength || url.compare(0, kScheme.size(), kScheme) != 0) return false;
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // A host must follow the scheme.
  size_t hostEnd = url.find_first_of("/?#", kScheme.size());
  if (hostEnd == std::string::npos) hostEnd = url.size();
  return hostEnd > kScheme.size();
}

std::string googlePlayUrl(const std::string& androidPackage) {
  return "https://play.google.com/store/apps/details?id=" + androidPackage;
}

}  // namespace engine
