#pragma once

// The paper tape: rows of (number cell, mark cell), printed at the bottom, lost from the top once
// TapeLength rows are held, like the roll of an adding machine. It never reads its rows back into
// a calculation. Printing and dropping a row cost O(1) however long the tape is.
//
// Change tracking for a view (an item model) that follows the tape in batches: remember
// rowsRemovedFromTop(), rowCount(), markChanges() and resetGeneration() after each sync. Next time:
//   - resetGeneration() changed: reset the whole view;
//   - otherwise remove min(rowsRemovedFromTop() - old removed, old row count) rows from the top,
//     then insert the rows beyond the ones that survived at the bottom;
//   - if markChanges() moved and the old last row survived, its mark cell changed (only the last
//     row's mark is ever rewritten, so no older surviving row can have changed).
// The counters only grow; rowsRemovedFromTop() + rowCount() - rowsAppended() stays constant
// between resets.
#include "tape/tapelimits.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qwerl {

struct TapeRow {
    std::string
        numberCell; // the number as displayed, "Overflow", "Clear", " " or "" (advanced paper)
    std::string markCell; // " " followed by the mark, or "" on advanced paper

    bool operator==(const TapeRow&) const = default;
};

// The counters of a tape (see PaperTape), as a record saves and restores them.
struct TapeCounters {
    std::uint64_t appended = 0;
    std::uint64_t removed = 0;
    std::uint64_t markChanges = 0;

    bool operator==(const TapeCounters&) const = default;
};

// A stretch of a tape as it stood at some moment, for the engine's undo, redo and corrections:
// its top row's place among all rows appended (`first`), the rows from place `from` on (`tail`),
// the rows from `first` on that the tape may have dropped from its top since (`head`), and its
// counters. Places are counted like rowsAppended(): the top row of a fresh tape's empty rows has
// a negative place.
struct TapeStretch {
    std::int64_t first = 0;
    std::int64_t from = 0;
    std::vector<TapeRow> head;
    std::vector<TapeRow> tail;
    TapeCounters counters;
};

class PaperTape {
public:
    static constexpr int MinTapeLength = TapeLengthMin;
    static constexpr int MaxTapeLength = TapeLengthMax;
    static constexpr int DefaultTapeLength = TapeLengthDefault;

    // Lengths from outside (a hand-edited settings file) are pulled into
    // MinTapeLength..MaxTapeLength.
    static int ClampTapeLength(int length);

    explicit PaperTape(int tapeLength = DefaultTapeLength, int tapeVisibleRows = 1);

    // Prints one row: "" is printed as "0", the mark cell is " " + mark. Drops the oldest rows
    // first so that, with the new row, at most TapeLength rows remain.
    void AddTapeLine(std::string_view numberText, std::string_view mark);
    // Appends a row with both cells empty; drops nothing.
    void AdvancePaper();
    // Gives a row printed with a stand-in number its text; for the engine only, before any view
    // has seen the row.
    void SetNumberCell(int row, std::string_view numberText);
    // Rewrites the last row's mark cell with markCell as given (leading space included).
    void ReplaceLastTapeMark(std::string_view markCell);
    // A fresh tape: one empty row followed by TapeVisibleRows empty rows, so the first printed row
    // appears at the bottom of the visible area.
    void reset();

    int TapeLength() const { return m_tapeLength; }
    // Clamps, then drops the oldest rows at once until no more than TapeLength remain.
    void SetTapeLength(int length);
    int TapeVisibleRows() const { return m_tapeVisibleRows; }
    void SetTapeVisibleRows(int rows);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const TapeRow& row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    // The row the view scrolls to the top after a change: the newest row is the bottom visible one.
    int firstVisibleRow() const;
    // The newest row that shows a number or a word, past the blank rows after a total and the
    // advanced paper; -1 when no row does.
    int lastPrintedRow() const;

    // The text of rows r1..r2 (any order; clamped to the tape), or of the whole tape when r1 == r2:
    // from the first row of the range whose number cell is not empty, one line per row of
    // number cell, tab, mark cell, CR LF. "" when the range holds no printed row.
    std::string GetTapeText(int r1, int r2) const;
    std::string GetTapeText() const { return GetTapeText(0, 0); }

    // The place of the top row among all rows ever appended; the rows follow it one by one.
    std::int64_t firstPlace() const
    {
        return static_cast<std::int64_t>(m_rowsAppended) - static_cast<std::int64_t>(rowCount());
    }
    TapeCounters counters() const { return {m_rowsAppended, m_rowsRemoved, m_markChanges}; }
    // While `into` is set, the rows dropped from the top whose place is below `below` are moved to
    // its back.
    void CollectDropped(std::vector<TapeRow>* into, std::int64_t below);
    // Makes the tape what `stretch` saved, rows it shares with the tape as they are, and leaves in
    // `stretch` what the tape was, so that a second exchange goes back. Rows that are neither on
    // the tape nor in the stretch stay lost; the counters say so. A view resets.
    void Exchange(TapeStretch& stretch);
    // Exchanges rows and counters with another tape; the lengths stay. A view resets.
    void ExchangeRows(PaperTape& other);
    // The rows of a kept tape, oldest first, in place of the tape's; the oldest beyond TapeLength
    // are dropped. A view resets.
    void ReplaceRows(std::deque<TapeRow> rows);

    std::uint64_t rowsRemovedFromTop() const { return m_rowsRemoved; }
    std::uint64_t rowsAppended() const { return m_rowsAppended; }
    std::uint64_t markChanges() const { return m_markChanges; }
    std::uint64_t resetGeneration() const { return m_resetGeneration; }

private:
    void dropOldestWhileAtLeast(std::size_t rows);

    std::deque<TapeRow> m_rows;
    int m_tapeLength;
    int m_tapeVisibleRows;
    std::uint64_t m_rowsRemoved = 0;
    std::uint64_t m_rowsAppended = 0;
    std::uint64_t m_markChanges = 0;
    std::uint64_t m_resetGeneration = 0;
    std::vector<TapeRow>* m_collector = nullptr;
    std::int64_t m_collectBelow = 0;
};

} // namespace qwerl
