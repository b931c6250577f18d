// The number-text conversions: any text read as a number, any double written as text.
#include "common/decimalround.h"
#include "fuzz/fuzzcheck.h"
#include "common/numbertext.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

static void CheckGeneralText(double value)
{
    if (!std::isfinite(value))
        return;
    const std::string text = qwerl::GeneralText(value);
    FUZZ_CHECK(text.size() <= 22, "%s", text.c_str());
    FUZZ_CHECK(text.find_first_of("ni") == std::string::npos, "%s", text.c_str());
    const double back = qwerl::LeadingNumber(text);
    FUZZ_CHECK(std::isfinite(back), "%s", text.c_str());
    // The text carries 15 significant digits: it reads back to the value so rounded (the largest
    // doubles are cut instead, so that they stay finite).
    if (std::fabs(value) <= 1.79769313486231e308)
        FUZZ_CHECK(back == qwerl::RoundToSignificant(value, 15), "%s from %.17g", text.c_str(),
                   value);
    FUZZ_CHECK(qwerl::GeneralText(back) == text, "%s", text.c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    qwerl::NumberReading how;
    how.skipLeadingBlanks = flags & 1;
    how.ignoreWhitespace = flags & 2;
    how.allowPlus = flags & 4;
    how.allowDExponent = flags & 8;
    const double value = qwerl::LeadingNumber(text, how);
    FUZZ_CHECK(!std::isnan(value), "%s", text.c_str());
    CheckGeneralText(value);
    if (const auto whole = qwerl::WholeTextNumber(text)) {
        FUZZ_CHECK(!std::isnan(*whole), "%s", text.c_str());
        // A whole number is also its own leading number.
        qwerl::NumberReading plus;
        plus.skipLeadingBlanks = true;
        plus.allowPlus = true;
        FUZZ_CHECK(qwerl::LeadingNumber(text, plus) == *whole, "%s", text.c_str());
    }
    if (size >= 9) {
        double raw = 0;
        std::memcpy(&raw, data + 1, sizeof raw);
        CheckGeneralText(raw);
    }
    return 0;
}
