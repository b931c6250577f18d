#pragma once

// Invariant checks of the fuzz targets: a broken invariant aborts with the reason, so both
// libFuzzer and the corpus replay report it as a crash with the failing input.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // Every text of a run goes through here: the library's memchr finds each candidate first
    // letter far faster than a loop of ours, which the coverage build hooks at every compare.
    const char* const end = text.data() + text.size();
    for (const char first : {'i', 'I', 'n', 'N'}) {
        const char* p = text.data();
        while (end - p >= 3) {
            p = static_cast<const char*>(std::memchr(p, first, std::size_t(end - p - 2)));
            if (p == nullptr)
                break;
            const char second = static_cast<char>(p[1] | 0x20);
            const char third = static_cast<char>(p[2] | 0x20);
            if ((first | 0x20) == 'i' ? second == 'n' && third == 'f'
                                      : second == 'a' && third == 'n')
                return true;
            ++p;
        }
    }
    return false;
}

// The same double, bit for bit (a plain compare, not the memcmp that the sanitizers intercept).
inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace qwerl
