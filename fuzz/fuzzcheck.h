#pragma once

// Invariant checks of the fuzz targets: a broken invariant aborts with the reason, so both
// libFuzzer and the corpus replay report it as a crash with the failing input.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                                              \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, __VA_ARGS__);                                                  \
            std::fprintf(stderr, "\n");                                                         \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
