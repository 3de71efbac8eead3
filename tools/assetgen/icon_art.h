#pragma once
// The application icon for desktop menus: the ship thrusting through rocks on a
// rounded tile of deep space, drawn afresh at each size it is installed at.

#include "tools/assetgen/jobs.h"

namespace assetgen {

// Square sizes in pixels, each written as "icons/icon-SIZE.png".
inline constexpr int kIconSizes[] = {48, 64, 96, 128, 256, 512};

void addIconArt(JobList& jobs);

}  // namespace assetgen
