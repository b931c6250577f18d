#pragma once

// What the tape engine tests share: printers for gtest, keys written as the user reads them, the
// printed rows.
#include "tape/tapeengine.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qwerl {

inline void PrintTo(TapeKey key, std::ostream* os) { *os << "TapeKey " << KeyIndex(key); }
inline void PrintTo(const TapeOutcome& outcome, std::ostream* os)
{
    *os << "{beeped " << outcome.beeped << ", pressed ";
    if (outcome.pressedButton)
        PrintTo(*outcome.pressedButton, os);
    else
        *os << "none";
    *os << "}";
}

inline void PrintTo(CalcState state, std::ostream* os)
{
    *os << "CalcState " << static_cast<int>(state);
}
inline void PrintTo(Operator op, std::ostream* os) { *os << "Operator " << static_cast<int>(op); }
inline void PrintTo(DisplaySync sync, std::ostream* os)
{
    *os << "DisplaySync " << static_cast<int>(sync);
}
inline void PrintTo(PasteAddWhere where, std::ostream* os)
{
    *os << "PasteAddWhere " << static_cast<int>(where);
}

} // namespace qwerl

namespace tapeenginetest {

using qwerl::CalcState;
using qwerl::DisplaySync;
using qwerl::Operator;
using qwerl::PasteAddWhere;
using qwerl::TapeEngine;
using qwerl::TapeKey;
using qwerl::TapeOutcome;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Keys are written as the user reads them: "12 + 3 =", "9 + 16 sqrt", "12 + CE 3 =". A number is
// typed digit by digit; "+/-" is the sign key, "BS" backspace, "ADV" the paper advance.
inline TapeKey KeyOf(const std::string& token)
{
    static const std::pair<const char*, TapeKey> named[] = {
        {".", TapeKey::BTN_POINT},       {"sqrt", TapeKey::BTN_SQRT},
        {"%", TapeKey::BTN_PERCENT},     {"1/x", TapeKey::BTN_RECIP},
        {"=", TapeKey::BTN_EQUALS},      {"M+", TapeKey::BTN_MPLUS},
        {"MS", TapeKey::BTN_MSTORE},     {"MR", TapeKey::BTN_MRECALL},
        {"MC", TapeKey::BTN_MCLEAR},     {"C", TapeKey::BTN_CLEAR},
        {"CE", TapeKey::BTN_CLEARENTRY}, {"BS", TapeKey::BTN_BACKSPACE},
        {"+/-", TapeKey::BTN_SIGN},      {"ADV", TapeKey::BTN_ADVANCE},
        {"+", TapeKey::BTN_ADD},         {"-", TapeKey::BTN_SUB},
        {"*", TapeKey::BTN_MUL},         {"/", TapeKey::BTN_DIV},
        {"^", TapeKey::BTN_POW},
    };
    for (const auto& [name, key] : named)
        if (token == name)
            return key;
    ADD_FAILURE() << "unknown key " << token;
    return TapeKey{-1};
}

// Clicks the keys; returns how many of them beeped.
inline int Press(TapeEngine& engine, const std::string& keys)
{
    int beeps = 0;
    const auto click = [&](TapeKey key) {
        const TapeOutcome outcome = engine.DispatchKey(key);
        EXPECT_EQ(outcome.pressedButton, std::nullopt) << "a click shows no button pressed";
        beeps += outcome.beeped ? 1 : 0;
    };
    std::istringstream in(keys);
    std::string token;
    while (in >> token) {
        const bool number =
            token.find_first_not_of("0123456789.") == std::string::npos && token != ".";
        if (number) {
            for (const char c : token)
                click(c == '.' ? TapeKey::BTN_POINT : qwerl::DigitKey(c - '0'));
        } else {
            click(KeyOf(token));
        }
    }
    return beeps;
}

// The rows printed so far: the tape from its first non-empty number cell on.
inline Rows Printed(const qwerl::PaperTape& tape)
{
    Rows rows;
    int i = 0;
    while (i < tape.rowCount() && tape.row(i).numberCell.empty())
        ++i;
    for (; i < tape.rowCount(); ++i)
        rows.emplace_back(tape.row(i).numberCell, tape.row(i).markCell);
    return rows;
}

inline const std::pair<std::string, std::string> Blank{" ", " "};
inline const std::pair<std::string, std::string> OverflowRow{"Overflow", " "};

struct KeyCase {
    const char* keys;
    const char* display;
    CalcState state;
    Rows rows;
    // The total itself, where the display would hide a residue of binary noise.
    std::optional<double> total = std::nullopt;
};

inline void CheckCases(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        EXPECT_EQ(engine.displayCaption(), c.display);
        EXPECT_EQ(engine.CalcState(), c.state);
        EXPECT_EQ(Printed(engine.tape()), c.rows);
        if (c.total) {
            EXPECT_EQ(engine.Accumulator(), *c.total);
            EXPECT_EQ(engine.CurrentValue(), *c.total);
        }
    }
}

} // namespace tapeenginetest
