#pragma once
// Checks of what a caller must ensure before it calls the engine or the kit. A broken one is a
// fault in the calling code, not in what the player or a file gave it: with the checks on (the
// default and sanitizer builds) it writes where and what on standard error and stops the
// program at once, so the fault is seen where it happens; with them off (the package build,
// configured with QUARROX_CONTRACTS=OFF) the call takes its quiet safe way out instead.
//
// Input from outside the program (files, the network, replay scripts, settings) is never
// checked this way: it gets a handled error.
//
//   if (!QUARROX_EXPECT(object != nullptr, "a body needs an object")) return false;

#ifndef QUARROX_CONTRACTS
#define QUARROX_CONTRACTS 1
#endif

namespace engine::contract {

inline constexpr bool kOn = QUARROX_CONTRACTS != 0;

// Writes "contract broken at FILE:LINE: WHAT" on standard error and aborts.
[[noreturn]] void broken(const char* what, const char* file, int line);

// Whether the caller kept the contract; does not return when it did not and checks are on.
inline bool check(bool kept, const char* what, const char* file, int line) {
  if constexpr (kOn) {
    if (!kept) broken(what, file, line);
  }
  return kept;
}

}  // namespace engine::contract

// True when `condition` holds; when it does not, stops the program (checks on) or gives false
// (checks off) so the call can take its safe way out.
#define QUARROX_EXPECT(condition, what) \
  (::engine::contract::check(static_cast<bool>(condition), (what), __FILE__, __LINE__))
