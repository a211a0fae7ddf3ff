#pragma once
#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: on failure, say which and abort,
// which the fuzzer reports as a crash with the input that caused it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
