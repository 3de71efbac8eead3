#pragma once
// Menu buttons (play, music, home, exit, the table's trophy) and the in-game thrust and fire
// buttons, each with a normal and a pressed image; and the backdrop effect's
// streak texture.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

enum class Icon { Play, Music, Home, Exit, Thrust, Fire, Trophy, Gear };

// A round glossy button with `icon`, centred on (cx, cy) with radius r (units).
void drawButton(Canvas& canvas, double scale, double cx, double cy, double r, Icon icon,
                bool pressed);

void addButtonArt(JobList& jobs);
void addEffectTextures(JobList& jobs);

}  // namespace assetgen
