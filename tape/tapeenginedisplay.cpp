// The tape engine's display and entry texts: the number formats, the caption and the rows it
// prints, the entry and the value read from it.
#include "tape/tapeengine.h"

#include "common/numberpattern.h"
#include "common/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace qwerl {

using enum CalcState;
using enum DisplaySync;

namespace {

constexpr std::string_view DisplayFormats[] = {"#,,0.###############", "Standard", "#,,0.0000"};

// The display formats, read once: every number shown or printed goes through one of them.
const NumberPattern& DisplayPattern(int mode)
{
    static const NumberPattern patterns[] = {NumberPattern(DisplayFormats[0]),
                                             NumberPattern(DisplayFormats[1]),
                                             NumberPattern(DisplayFormats[2])};
    return patterns[mode];
}

// The scientific form for a tape width, read once for each of its few shapes.
const NumberPattern* ScientificNumberPattern(int tapeCharsAcross)
{
    static const std::vector<NumberPattern> patterns = [] {
        std::vector<NumberPattern> all;
        for (int decimals = 0; decimals <= 14; ++decimals)
            all.emplace_back(ScientificPattern(14 + decimals));
        return all;
    }();
    return &patterns[static_cast<std::size_t>(std::clamp(tapeCharsAcross - 14, 0, 14))];
}

// The value of an entry. Typed entries are plain decimals (an optional "-", digits, at most one
// "."), which from_chars reads directly, as LeadingNumber does after scanning them character by
// character; anything else, and a number out of range, is left to LeadingNumber.
double EntryValue(const std::string& text)
{
    // strspn over the string's own terminator: this runs for every digit typed, over an entry of
    // up to 1100 characters, and the library's scan is many times faster than a loop of ours.
    const char* const begin = text.c_str();
    const std::size_t size = text.size();
    const bool negative = size > 0 && begin[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t point = start + std::strspn(begin + start, "0123456789");
    const bool plain =
        point == size ? size > start
                      : begin[point] == '.' && size - start > 1
                            && point + 1 + std::strspn(begin + point + 1, "0123456789") == size;
    if (plain) {
        double value = 0;
        const auto result =
            std::from_chars(begin + start, begin + size, value, std::chars_format::general);
        if (result.ec == std::errc())
            return negative ? -value : value;
    }
    return LeadingNumber(text);
}

} // namespace

const std::string& TapeEngine::displayCaption() const
{
    materializeCaption();
    return m_caption;
}

std::string TapeEngine::DisplayValueText() const
{
    if (m_calcState == STATE_ERROR)
        return {};
    // The shown text, not the value behind it: a fixed format's rounding is what the user sees.
    std::string shown = displayCaption();
    std::erase(shown, ',');
    const std::optional<double> value = WholeTextNumber(shown);
    if (!value || !std::isfinite(*value))
        return {};
    return GeneralText(*value);
}

void TapeEngine::SetNumberFormatMode(int mode)
{
    materializeCaption();
    const int clamped = std::clamp(mode, 0, 2);
    // A redo would bring back rows printed in the format before.
    if (clamped != m_numberFormatMode)
        m_redo.clear();
    m_numberFormatMode = clamped;
}

void TapeEngine::reformatDisplay()
{
    m_captionPending = false;
    m_caption = m_calcState == STATE_ERROR ? std::string(OverflowText)
                                           : FormatDisplayNumber(m_currentValue);
}

std::string TapeEngine::FormatDisplayNumber(double value) const
{
    return formatCaption(value, entryNegative());
}

void TapeEngine::applyLayout(const TapeLayout& layout)
{
    SetTapeCharsAcross(layout.TapeCharsAcross);
    m_tape.SetTapeVisibleRows(layout.TapeVisibleRows);
}

void TapeEngine::SetTapeCharsAcross(int chars)
{
    materializeCaption();
    if (std::max(0, chars) != m_tapeCharsAcross)
        m_redo.clear();
    m_tapeCharsAcross = std::max(0, chars);
    m_scientificPattern = ScientificNumberPattern(m_tapeCharsAcross);
}

void TapeEngine::RefreshDisplay()
{
    if (m_calcState == STATE_ERROR) {
        m_captionPending = false;
        m_caption = OverflowText;
        return;
    }
    if (m_displaySync == SYNC_FROM_VALUE) {
        // Spelt out only if someone reads or edits it: the next digit usually replaces it.
        m_entryValue = m_currentValue;
        m_entryPending = true;
    } else if (m_displaySync == SYNC_FROM_ENTRY) {
        if (entry().empty())
            setEntry("0");
        const double value = EntryValue(entry());
        if (!std::isfinite(value)) {
            enterErrorState();
            return;
        }
        m_currentValue = value;
    }
    m_displaySync = SYNC_DONE;
    setCaptionValue(m_currentValue);
}

const std::string& TapeEngine::EntryText() const { return entry(); }

const std::string& TapeEngine::entry() const
{
    if (m_entryPending) {
        m_entryText = GeneralText(m_entryValue);
        m_entryPending = false;
    }
    return m_entryText;
}

void TapeEngine::setEntry(std::string text)
{
    m_entryText = std::move(text);
    m_entryPending = false;
}

bool TapeEngine::entryNegative() const
{
    // The general text of a value shows "-" exactly for a negative value (zero is "0").
    if (m_entryPending)
        return m_entryValue < 0;
    return !m_entryText.empty() && m_entryText.front() == '-';
}

void TapeEngine::printCaption(std::string_view mark)
{
    // Every row printed with the display but a total holds a number the user gave.
    if (mark != "T")
        m_printedEntry = static_cast<std::int64_t>(m_tape.rowsAppended());
    if (!m_deferRows || !m_captionPending) {
        m_tape.AddTapeLine(displayCaption(), mark);
        return;
    }
    // Formatted when the paste ends, if the row is still on the tape by then.
    m_tape.AddTapeLine("0", mark);
    while (!m_deferredRows.empty() && !onTape(m_deferredRows.front()))
        m_deferredRows.pop_front();
    m_deferredRows.push_back({m_tape.rowsAppended() - 1, m_captionValue, m_captionNegativeEntry});
}

bool TapeEngine::onTape(const DeferredRow& row) const
{
    return m_tape.rowsAppended() - row.appended <= static_cast<std::uint64_t>(m_tape.rowCount());
}

void TapeEngine::fillDeferredRows()
{
    for (const DeferredRow& row : m_deferredRows) {
        if (onTape(row))
            m_tape.SetNumberCell(m_tape.rowCount()
                                     - static_cast<int>(m_tape.rowsAppended() - row.appended),
                                 formatCaption(row.value, row.negativeEntry));
    }
    m_deferredRows.clear();
}

void TapeEngine::setCaptionValue(double value)
{
    m_captionValue = value;
    m_captionNegativeEntry = entryNegative();
    m_captionPending = true;
}

void TapeEngine::materializeCaption() const
{
    if (!m_captionPending)
        return;
    m_caption = formatCaption(m_captionValue, m_captionNegativeEntry);
    m_captionPending = false;
}

std::string TapeEngine::formatCaption(double value, bool negativeEntry) const
{
    if (!std::isfinite(value))
        return std::string(OverflowText);
    std::string s = DisplayPattern(m_numberFormatMode).format(value);
    const auto width = static_cast<long long>(m_tapeCharsAcross) - 6;
    if (static_cast<long long>(s.size()) > width) {
        const std::size_t point = s.find('.');
        const long long position =
            point == std::string::npos ? 0 : static_cast<long long>(point) + 1;
        if (m_numberFormatMode == 0 && position != 0 && position <= width)
            s.resize(static_cast<std::size_t>(width)); // the decimals are cut, not rounded
        else
            s = m_scientificPattern->format(value);
    }
    if (value == 0 && negativeEntry)
        s.insert(0, 1, '-');
    return s;
}

} // namespace qwerl
