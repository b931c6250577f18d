// The pattern formatter: any double through the calculators' own patterns and through arbitrary
// ones.
#include "fuzz/fuzzcheck.h"
#include "common/numberpattern.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

// Takes a double from the front of the input and a pattern from the rest, formats the double with
// the fixed patterns and then with that one, and checks the fixed results for content and length,
// the last for length only.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value = 0;
    // Copied because data need not be aligned for a double; NaN and infinities can come up too.
    std::memcpy(&value, data, sizeof value);
    const std::string pattern(reinterpret_cast<const char*>(data + sizeof value),
                              size - sizeof value);
    static const char* const own[] = {
        "#,,0.###############", "Standard", "#,,0.0000",
        "0.00000000000000E+00", "0.E+00",   "###,###,###.0000;\\-###,###,###.0000;0.0000;0.0",
    };
    for (const char* p : own) {
        const std::string text = qwerl::FormatPattern(value, p);
        if (!std::isfinite(value)) {
            FUZZ_CHECK(text.empty(), "%s", text.c_str());
            continue;
        }
        FUZZ_CHECK(!text.empty(), "%.17g with %s", value, p);
        // Either letter alone fails, so "Standard" written out literally is caught as well as
        // "inf" and "nan".
        FUZZ_CHECK(text.find_first_of("ni") == std::string::npos, "%s", text.c_str());
        // At most 309 integer digits, their groups, the pattern's decimals and its other
        // characters.
        FUZZ_CHECK(text.size() <= 450, "%zu characters for %.17g", text.size(), value);
    }
    // The bound grows with the pattern: an empty one allows 450 characters, one of 4096 bytes
    // 8642.
    if (pattern.size() <= 4096) {
        const std::string text = qwerl::FormatPattern(value, pattern);
        FUZZ_CHECK(text.size() <= 2 * pattern.size() + 450, "%zu characters", text.size());
    }
    return 0;
}
