#include "engine/backend.h"

#include "engine/engine.h"
#include "engine/headless_backend.h"
#include "engine/window_backend.h"

namespace engine {

std::unique_ptr<Backend> makeBackend(BackendHost& host, const EngineOptions& options) {
  if (options.headless) return std::make_unique<HeadlessBackend>(host, options);
  return std::make_unique<WindowBackend>(host, options);
}

}  // namespace engine
