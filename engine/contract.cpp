/*
 * Reports a broken contract and ends the process.
 */
#include "engine/contract.h"

#include <cstdio>
#include <cstdlib>

namespace engine::contract {

void broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "contract broken at %s:%d: %s\n", file, line, what);
  // abort() need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::contract
