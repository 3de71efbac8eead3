#pragma once
#include <string>

namespace engine {

// The form of an Android package name: two or more dot-separated parts, each starting with
// a letter and holding only letters, digits and underscores ("com.example.game").
bool isAndroidPackageName(const std::string& id);

// The store's web page for an Android package.
std::string googlePlayUrl(const std::string& androidPackage);

}  // namespace engine
