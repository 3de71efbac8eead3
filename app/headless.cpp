#include "app/headless.h"

#include <cstdio>

int runHeadless(int, char**) {
  std::fprintf(stderr, "quarrox: headless mode is not available yet\n");
  return 2;
}
