/*
 * Checks the form of an Android package name in one pass over its characters and builds a store
 * address, into which the name goes unescaped.
 */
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
  // An empty name or a trailing dot leaves partStart set, so "com.example." is refused although
  // two parts were counted.
  return parts >= 2 && !partStart;
}

std::string googlePlayUrl(const std::string& androidPackage) {
  return "https://play.google.com/store/apps/details?id=" + androidPackage;
}

}  // namespace engine
