// The RPN calculator's engine under any sequence of keys. Byte 0 picks how the rest is read:
// even, every byte is a key code as the buttons give them (values without an action included);
// odd, every byte (or, with bit 1 set, every two bytes) is a typed character that passes the
// keyboard filter first; with bit 2 set, the bytes are sums and products checked against exact
// decimals. After every key the registers are checked (the whole state every few keys and at the
// end), and a key that reported an error must have left the stack as completing the entry alone
// would have left it.
#include "fuzz/decimaloracle.h"
#include "fuzz/fuzzcheck.h"
#include "rpn/rpnengine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace qwerl;

bool KeyWithoutEntry(RpnKey key)
{
    // Digits, the point and Backspace edit the entry instead of completing it.
    const int code = static_cast<int>(key);
    return (code >= '0' && code <= '9') || code == '.' || key == RpnKey::KEY_BACKSPACE;
}

// How many keys go by between the full checks (the entry's characters and both readouts); the
// cheap ones run after every key, the full ones also at the end.
constexpr int CheckEvery = 64;

void CheckRegisters(const RpnEngine& engine)
{
    for (std::size_t i = 0; i < engine.Stack().size(); ++i)
        FUZZ_CHECK(std::isfinite(engine.Stack()[i]), "register %zu holds %g", i, engine.Stack()[i]);
}

void CheckState(const RpnEngine& engine)
{
    CheckRegisters(engine);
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
    FUZZ_CHECK(general.size() <= 22, "readout of %zu characters: %s", general.size(),
               general.c_str());
    FUZZ_CHECK(fixed.size() <= 450, "fixed readout of %zu characters", fixed.size());
}

class Presser {
public:
    explicit Presser(RpnEngine& engine) : m_engine(engine) {}

    void press(RpnKey key)
    {
        const int code = static_cast<int>(key);
        RpnEngine& engine = m_engine;
        if (KeyWithoutEntry(key)) {
            // Digits, the point and Backspace never report (Backspace with nothing typed pushes
            // 0, which always fits); the entry was checked before, so one more character is.
            const RpnEvent event = engine.PressKey(key);
            FUZZ_CHECK(event == RpnEvent::None, "key %d reported %d", code, int(event));
            const std::string& entry = engine.EntryLine();
            if (!entry.empty()) {
                const char last = entry.back();
                FUZZ_CHECK((last >= '0' && last <= '9') || last == '.', "entry ends in %d", last);
                FUZZ_CHECK(!engine.DecimalEntered() || entry.find('.') != std::string::npos,
                           "decimal entered without a point");
            }
            step();
            return;
        }
        // Enter after typing does nothing but complete the entry. Keys that complete the entry
        // consume it, so copying the engine here costs each typed character once.
        RpnEngine completed = engine;
        if (!completed.EntryLine().empty())
            static_cast<void>(completed.PressKey(RpnKey::KEY_ENTER));
        const RpnEvent event = engine.PressKey(key);
        if (event != RpnEvent::None) {
            FUZZ_CHECK(event == RpnEvent::DivideByZero || event == RpnEvent::Overflow, "event %d",
                       int(event));
            if (event == RpnEvent::DivideByZero)
                FUZZ_CHECK(code == '/' || code == 'X', "division by zero from key %d", code);
            // Not carried out: only the number being typed was pushed (or dropped, when it did not
            // fit).
            FUZZ_CHECK(engine.Stack() == completed.Stack(),
                       "key %d changed the stack although it reported %d", code, int(event));
            FUZZ_CHECK(engine.EntryLine().empty(), "entry %s left after an error",
                       engine.EntryLine().c_str());
        }
        step();
    }

    void finish() { CheckState(m_engine); }

private:
    void step()
    {
        CheckRegisters(m_engine);
        if (++m_steps % CheckEvery == 0)
            CheckState(m_engine);
    }

    RpnEngine& m_engine;
    int m_steps = 0;
};

// ---- Arithmetic checked against exact decimals ------------------------------------------------

void Type(RpnEngine& engine, std::string_view keys)
{
    for (const char c : keys)
        FUZZ_CHECK(engine.PressKey(RpnKey{static_cast<unsigned char>(c)}) == RpnEvent::None,
                   "key %c", c);
}

// a Enter b (+|-) c (+|-) ...: X holds the exact running sum as the nearest double (the engine's
// 15-digit rounding leaves an exact sum as it is), the levels above it are dropped to what stood
// there, and LastX is the last number. An operator that would leave 10^12 is turned.
void CheckSum(RpnEngine& engine, FuzzInput& in)
{
    const OracleNumber first = ReadNumber(in, 12);
    Hundredths sum = first.value;
    const double y = engine.X();
    Type(engine, first.text);
    FUZZ_CHECK(engine.PressKey(RpnKey::KEY_ENTER) == RpnEvent::None, "Enter");
    const int terms = 1 + in.byte() % 24;
    for (int t = 0; t < terms; ++t) {
        const OracleNumber number = ReadNumber(in, 12);
        const Hundredths next = number.value;
        const bool add = AddWithinLimit(in.byte() & 1, sum, next);
        sum = add ? sum + next : sum - next;
        Type(engine, number.text);
        Type(engine, add ? "+" : "-");
        FUZZ_CHECK(SameBits(engine.X(), NearestDouble(sum))
                       && SameBits(engine.LastX(), NearestDouble(next)),
                   "X %.17g for %s, LastX %.17g", engine.X(), DecimalText(sum).c_str(),
                   engine.LastX());
        FUZZ_CHECK(SameBits(engine.Y(), y), "Y %.17g, was %.17g", engine.Y(), y);
    }
}

// a Enter b * of integers below 10^7: exact in a double.
void CheckProduct(RpnEngine& engine, FuzzInput& in)
{
    std::int64_t factors[2];
    for (std::int64_t& f : factors) {
        f = 0;
        for (int i = 0; i < 3; ++i)
            f = f << 8 | in.byte();
        f %= 10000000;
        f >>= in.byte() % 24;
    }
    const double y = engine.X();
    Type(engine, std::to_string(factors[0]));
    FUZZ_CHECK(engine.PressKey(RpnKey::KEY_ENTER) == RpnEvent::None, "Enter");
    Type(engine, std::to_string(factors[1]) + "*");
    FUZZ_CHECK(engine.X() == double(factors[0] * factors[1]) && SameBits(engine.Y(), y),
               "%lld * %lld gave %.17g", static_cast<long long>(factors[0]),
               static_cast<long long>(factors[1]), engine.X());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    RpnEngine engine;
    CheckState(engine);
    // Bit 2 of byte 0 (unused by the key modes): sums and products with an oracle.
    if (mode & 4) {
        FuzzInput in(data + 1, size - 1);
        while (!in.empty()) {
            if (in.byte() % 4 == 0)
                CheckProduct(engine, in);
            else
                CheckSum(engine, in);
            CheckRegisters(engine);
        }
        CheckState(engine);
        return 0;
    }
    Presser presser(engine);
    const bool wide = mode & 2;
    for (std::size_t i = 1; i < size; i += wide ? 2 : 1) {
        if (!(mode & 1)) {
            presser.press(RpnKey{data[i]});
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
                       || std::string_view("0123456789XSRLC.+-*/=").find(char(code))
                              != std::string_view::npos,
                   "character %u gives key %d", unsigned(character), code);
        presser.press(*key);
    }
    presser.finish();
    return 0;
}
