// The RPN calculator's engine under any sequence of keys. Byte 0 picks how the rest is read:
// even, every byte is a key code as the buttons give them (values without an action included);
// odd, every byte (or, with bit 1 set, every two bytes) is a typed character that passes the
// keyboard filter first. After every key the whole state is checked, and a key that reported an
// error must have left the stack as completing the entry alone would have left it.
#include "fuzz/fuzzcheck.h"
#include "rpn/rpnengine.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using qwerl::RpnEngine;
using qwerl::RpnEvent;
using qwerl::RpnKey;

bool KeyWithoutEntry(RpnKey key)
{
    // Digits, the point and Backspace edit the entry instead of completing it.
    const int code = static_cast<int>(key);
    return (code >= '0' && code <= '9') || code == '.' || key == RpnKey::KEY_BACKSPACE;
}

void CheckState(const RpnEngine& engine)
{
    for (std::size_t i = 0; i < engine.Stack().size(); ++i)
        FUZZ_CHECK(std::isfinite(engine.Stack()[i]), "register %zu holds %g", i, engine.Stack()[i]);
    const std::string& entry = engine.EntryLine();
    std::size_t points = 0;
    for (const char c : entry) {
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '.', "entry %s", entry.c_str());
        points += c == '.';
    }
    FUZZ_CHECK(points <= 1, "entry %s", entry.c_str());
    FUZZ_CHECK(engine.DecimalEntered() == (points == 1), "decimal entered %d for entry %s",
               engine.DecimalEntered(), entry.c_str());

    const std::string general = engine.ReadoutText("");
    const std::string fixed = engine.ReadoutText(RpnEngine::FIXED_FORMAT);
    if (!entry.empty()) {
        FUZZ_CHECK(general == entry && fixed == entry, "readout %s / %s while typing %s",
                   general.c_str(), fixed.c_str(), entry.c_str());
        return;
    }
    FUZZ_CHECK(!general.empty() && !ShowsInfOrNan(general), "readout %s", general.c_str());
    FUZZ_CHECK(!fixed.empty() && !ShowsInfOrNan(fixed), "fixed readout %s", fixed.c_str());
    // 15 significant digits with sign, point and exponent; the fixed form writes every integer
    // digit of the largest doubles with their groups.
    FUZZ_CHECK(general.size() <= 22, "readout of %zu characters: %s", general.size(), general.c_str());
    FUZZ_CHECK(fixed.size() <= 450, "fixed readout of %zu characters", fixed.size());
}

void Press(RpnEngine& engine, RpnKey key)
{
    const int code = static_cast<int>(key);
    // Enter after typing does nothing but complete the entry.
    RpnEngine completed = engine;
    if (!completed.EntryLine().empty())
        static_cast<void>(completed.PressKey(RpnKey::KEY_ENTER));
    const RpnEngine before = engine;
    const RpnEvent event = engine.PressKey(key);
    if (event == RpnEvent::None) {
        CheckState(engine);
        return;
    }
    FUZZ_CHECK(event == RpnEvent::DivideByZero || event == RpnEvent::Overflow, "event %d", int(event));
    if (event == RpnEvent::DivideByZero)
        FUZZ_CHECK(code == '/' || code == 'X', "division by zero from key %d", code);
    if (KeyWithoutEntry(key)) {
        // Backspace with nothing typed pushes 0, which always fits.
        FUZZ_CHECK(false, "key %d reported %d with entry %s", code, int(event), before.EntryLine().c_str());
    }
    // Not carried out: only the number being typed was pushed (or dropped, when it did not fit).
    FUZZ_CHECK(engine.Stack() == completed.Stack(), "key %d changed the stack although it reported %d",
               code, int(event));
    FUZZ_CHECK(engine.EntryLine().empty(), "entry %s left after an error", engine.EntryLine().c_str());
    CheckState(engine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    RpnEngine engine;
    CheckState(engine);
    const bool wide = mode & 2;
    for (std::size_t i = 1; i < size; i += wide ? 2 : 1) {
        if (!(mode & 1)) {
            Press(engine, RpnKey{data[i]});
            continue;
        }
        char32_t character = data[i];
        if (wide && i + 1 < size)
            character |= char32_t(data[i + 1]) << 8;
        const std::optional<RpnKey> key = RpnEngine::KeyForCharacter(character);
        if (!key)
            continue;
        const int code = static_cast<int>(*key);
        FUZZ_CHECK(*key == RpnKey::KEY_BACKSPACE
                       || std::string_view("0123456789XSRLC.+-*/=").find(char(code)) != std::string_view::npos,
                   "character %u gives key %d", unsigned(character), code);
        Press(engine, *key);
    }
    return 0;
}
