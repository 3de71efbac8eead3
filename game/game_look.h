#pragma once
#include "engine/engine_options.h"

namespace game {

// The engine options with what the game decides filled in: its content size, the font
// files behind the font names its texts use, its window title and the name heading its
// messages. Values the caller has already set are kept.
engine::EngineOptions withGameLook(engine::EngineOptions options);

}  // namespace game
