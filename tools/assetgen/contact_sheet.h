#pragma once
// One review picture that shows every image written, with its file name.

#include <filesystem>

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/output.h"

namespace assetgen {

void writeContactSheet(const Output& out, const Fonts& fonts, const std::filesystem::path& file);

}  // namespace assetgen
