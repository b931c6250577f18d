/*
 * Keeps the tape's rows in a deque, printing at the back and dropping from the front, with
 * counters that tell a view what changed. A row's place is derived from rows appended minus rows
 * held, so trimming, collecting and exchanging depend on rows and counters moving in step. Changes
 * to the whole tape raise the generation as well.
 */
#include "tape/papertape.h"

#include <algorithm>
#include <iterator>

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
    // Room is made first: with a length of 40 and 40 rows held, one goes and the new row makes 40
    // again. More go when AdvancePaper has overrun the length.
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
    // The counters are kept, so on a new tape with 12 visible rows the 13 blank rows take places
    // -13 to -1 and the first row appended gets place 0.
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
    // Tested before clamping: on a tape of 10 rows, 5 and 5 mean everything, while 50 and 60 both
    // clamp to 9 and give at most the last row.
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
        // The place is read before the pop, since removing the row moves firstPlace() on by one.
        if (m_collector && firstPlace() < m_collectBelow)
            m_collector->push_back(std::move(m_rows.front()));
        m_rows.pop_front();
        ++m_rowsRemoved;
    }
}

void PaperTape::CollectDropped(std::vector<TapeRow>* into, std::int64_t below)
{
    m_collector = into;
    m_collectBelow = below;
}

void PaperTape::Exchange(TapeStretch& stretch)
{
    TapeStretch was;
    was.first = firstPlace();
    was.from = stretch.from;
    was.counters = counters();
    // The rows from `from` on go, oldest first.
    const std::int64_t end = static_cast<std::int64_t>(m_rowsAppended);
    // With 100 rows appended, 40 held and `from` at 95, the last 5 rows are cut; a `from` below 60
    // cuts all 40, one past 100 cuts none.
    const auto fromBottom = static_cast<std::size_t>(
        std::clamp<std::int64_t>(end - std::max(stretch.from, was.first), 0, rowCount()));
    const auto cut = m_rows.end() - static_cast<std::ptrdiff_t>(fromBottom);
    was.tail.assign(std::make_move_iterator(cut), std::make_move_iterator(m_rows.end()));
    m_rows.erase(cut, m_rows.end());
    // Rows above the stretch's top go too.
    std::int64_t top = was.first;
    while (!m_rows.empty() && top < stretch.first) {
        was.head.push_back(std::move(m_rows.front()));
        m_rows.pop_front();
        ++top;
    }
    // Nothing shared: the stretch's own rows meet at `from`.
    if (m_rows.empty())
        top = stretch.from;
    // The rows it dropped come back above the top, where they join it without a gap.
    const auto headSize = static_cast<std::int64_t>(stretch.head.size());
    // If the stretch began at 58 and the tape now begins at 60, two head rows are put back; a head
    // of one row would leave a gap, so none is inserted and two more rows count as removed.
    if (top > stretch.first && stretch.first + headSize >= top) {
        const auto back = static_cast<std::ptrdiff_t>(top - stretch.first);
        m_rows.insert(m_rows.begin(), std::make_move_iterator(stretch.head.begin()),
                      std::make_move_iterator(stretch.head.begin() + back));
        top = stretch.first;
    }
    m_rows.insert(m_rows.end(), std::make_move_iterator(stretch.tail.begin()),
                  std::make_move_iterator(stretch.tail.end()));
    m_rowsAppended = stretch.counters.appended;
    m_markChanges = stretch.counters.markChanges;
    // Rows missing at the top count as dropped.
    m_rowsRemoved = stretch.counters.removed
                    + static_cast<std::uint64_t>(std::max<std::int64_t>(0, top - stretch.first));
    // The restored counters may be lower than before, so a view cannot work out the difference and
    // must start over.
    ++m_resetGeneration;
    stretch = std::move(was);
}

void PaperTape::ExchangeRows(PaperTape& other)
{
    // One past the larger, so that both views see a change: 3 and 7 both become 8.
    const std::uint64_t generation = std::max(m_resetGeneration, other.m_resetGeneration) + 1;
    std::swap(m_rows, other.m_rows);
    std::swap(m_rowsRemoved, other.m_rowsRemoved);
    std::swap(m_rowsAppended, other.m_rowsAppended);
    std::swap(m_markChanges, other.m_markChanges);
    m_resetGeneration = generation;
    other.m_resetGeneration = generation;
}

void PaperTape::ReplaceRows(std::deque<TapeRow> rows)
{
    // Both totals move before the trimming, because firstPlace() in the helper needs the appended
    // count to match the new rows.
    m_rowsRemoved += m_rows.size();
    m_rowsAppended += rows.size();
    m_rows = std::move(rows);
    dropOldestWhileAtLeast(static_cast<std::size_t>(m_tapeLength) + 1);
    ++m_resetGeneration;
}

} // namespace qwerl
