#pragma once

// Invariant checks of the fuzz targets: a broken invariant aborts with the reason, so both
// libFuzzer and the corpus replay report it as a crash with the failing input.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fprintf(stderr, "\n");                                                            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace qwerl {

// Whether a text shows "inf" or "nan" in any letter case, as a failed conversion would.
inline bool ShowsInfOrNan(std::string_view text)
{
    // Every text of a run goes through here: look closer only at an "i" or an "n".
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const char first = static_cast<char>(text[i] | 0x20);
        if (first != 'i' && first != 'n')
            continue;
        char three[3];
        for (int k = 0; k < 3; ++k)
            three[k] = static_cast<char>(text[i + k] | 0x20);
        if (std::string_view(three, 3) == "inf" || std::string_view(three, 3) == "nan")
            return true;
    }
    return false;
}

// The same double, bit for bit (a plain compare, not the memcmp that the sanitizers intercept).
inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace qwerl
