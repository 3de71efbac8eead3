#pragma once
// Expects a statement to break a contract of the engine or the kit (engine/contract.h). The
// checks are on in every build that builds the tests, so the statement stops the program with
// the contract's line; in a build configured with the checks off it runs and takes its quiet
// way out instead.
#include <gtest/gtest.h>

#include "engine/contract.h"

#define EXPECT_CONTRACT_BROKEN(statement)                                              \
  do {                                                                                 \
    if constexpr (::engine::contract::kOn) {                                           \
      /* The engine may have started threads: the child runs the test from the top. */ \
      GTEST_FLAG_SET(death_test_style, "threadsafe");                                  \
      EXPECT_DEATH(statement, "contract broken at ");                                  \
    } else {                                                                           \
      statement;                                                                       \
    }                                                                                  \
  } while (0)
