#include "tape/papertape.h"

#include <algorithm>

namespace qwerl {

int PaperTape::ClampTapeLength(int length)
{
    return std::clamp(length, MinTapeLength, MaxTapeLength);
}

PaperTape::PaperTape(int tapeLength, int tapeVisibleRows)
    : m_tapeLength(ClampTapeLength(tapeLength)), m_tapeVisibleRows(std::max(1, tapeVisibleRows))
{
    reset();
}

void PaperTape::AddTapeLine(std::string_view numberText, std::string_view mark)
{
    dropOldestWhileAtLeast(static_cast<std::size_t>(m_tapeLength));
    TapeRow& row = m_rows.emplace_back();
    row.numberCell = numberText.empty() ? std::string_view("0") : numberText;
    row.markCell.reserve(mark.size() + 1);
    row.markCell += ' ';
    row.markCell += mark;
    ++m_rowsAppended;
}

void PaperTape::AdvancePaper()
{
    m_rows.emplace_back();
    ++m_rowsAppended;
}

void PaperTape::SetNumberCell(int row, std::string_view numberText)
{
    m_rows[static_cast<std::size_t>(row)].numberCell =
        numberText.empty() ? std::string_view("0") : numberText;
}

void PaperTape::ReplaceLastTapeMark(std::string_view markCell)
{
    if (m_rows.empty())
        return;
    m_rows.back().markCell = markCell;
    ++m_markChanges;
}

void PaperTape::reset()
{
    m_rows.assign(static_cast<std::size_t>(m_tapeVisibleRows) + 1, TapeRow{});
    ++m_resetGeneration;
}

void PaperTape::SetTapeLength(int length)
{
    m_tapeLength = ClampTapeLength(length);
    dropOldestWhileAtLeast(static_cast<std::size_t>(m_tapeLength) + 1);
}

void PaperTape::SetTapeVisibleRows(int rows) { m_tapeVisibleRows = std::max(1, rows); }

int PaperTape::firstVisibleRow() const { return std::max(0, rowCount() - m_tapeVisibleRows); }

int PaperTape::lastPrintedRow() const
{
    int row = rowCount() - 1;
    while (row >= 0
           && m_rows[static_cast<std::size_t>(row)].numberCell.find_first_not_of(' ')
                  == std::string::npos)
        --row;
    return row;
}

std::string PaperTape::GetTapeText(int r1, int r2) const
{
    const int last = rowCount() - 1;
    if (last < 0)
        return {};
    if (r1 == r2) {
        r1 = 0;
        r2 = last;
    }
    if (r1 > r2)
        std::swap(r1, r2);
    r1 = std::clamp(r1, 0, last);
    r2 = std::clamp(r2, 0, last);

    int first = r1;
    while (first <= r2 && row(first).numberCell.empty())
        ++first;
    if (first > r2)
        return {};

    std::size_t size = 0;
    for (int i = first; i <= r2; ++i)
        size += row(i).numberCell.size() + row(i).markCell.size() + 3;
    std::string text;
    text.reserve(size);
    for (int i = first; i <= r2; ++i) {
        text += row(i).numberCell;
        text += '\t';
        text += row(i).markCell;
        text += "\r\n";
    }
    return text;
}

void PaperTape::dropOldestWhileAtLeast(std::size_t rows)
{
    while (!m_rows.empty() && m_rows.size() >= rows) {
        m_rows.pop_front();
        ++m_rowsRemoved;
    }
}

} // namespace qwerl
