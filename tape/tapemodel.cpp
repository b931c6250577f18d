/*
 * Presents the tape to Qt's views from a row count the model keeps itself, because the tape has
 * already changed by the time sync() runs. sync() compares the tape's counters with those stored
 * by remember(), works out how many rows left the top and how many arrived below, and announces
 * just that, or resets. The views learn of tape changes only through sync(), so it must follow
 * each change or batch of changes.
 */
#include "tape/tapemodel.h"

#include <QFont>

#include <algorithm>
#include <utility>

namespace qwerl {

namespace {

// Beyond this many rows removed and inserted in one batch, one reset is cheaper for the view than
// the removals and insertions (a long paste prints hundreds of rows at once).
constexpr std::uint64_t LargeBatchRows = 64;

} // namespace

TapeModel::TapeModel(const PaperTape& tape, QObject* parent)
    : QAbstractTableModel(parent), m_tape(tape)
{
    m_rowCount = m_tape.rowCount();
    remember();
}

int TapeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TapeModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TapeModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Negative for rows the tape has already dropped while their removal is being announced: with
    // an offset of 2, model row 5 reads tape row 3 and model row 1 reads as empty.
    const int tapeRow = index.row() - m_rowOffset;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        if (tapeRow < 0 || tapeRow >= m_tape.rowCount())
            return {};
        const TapeRow& row = m_tape.row(tapeRow);
        return QString::fromStdString(index.column() == 0 ? row.numberCell : row.markCell);
    }
    case Qt::FontRole:
    case Qt::AccessibleDescriptionRole: {
        if (!m_corrected || tapeRow < 0 || tapeRow >= m_tape.rowCount() || !m_corrected(tapeRow))
            return {};
        if (role == Qt::AccessibleDescriptionRole)
            return QStringLiteral("Corrected entry");
        // Only the italic attribute is set, so Qt's standard delegate takes family and size from
        // the view's font.
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

void TapeModel::setCorrected(std::function<bool(int row)> corrected)
{
    m_corrected = std::move(corrected);
}

Qt::ItemFlags TapeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool TapeModel::sync()
{
    if (m_tape.resetGeneration() != m_resetGeneration) {
        resetToTape();
        return true;
    }
    const std::uint64_t removedNow = m_tape.rowsRemovedFromTop() - m_removed;
    // Rows printed and dropped again between two calls were never in the model, so no more than
    // its own rows count as removed. With 40 rows, 3 dropped and 40 on the tape now, 37 survived
    // and 3 are inserted.
    const int removed = static_cast<int>(std::min<std::uint64_t>(removedNow, m_rowCount));
    const int survived = m_rowCount - removed;
    const int inserted = m_tape.rowCount() - survived;
    if (inserted < 0 || static_cast<std::uint64_t>(removed + inserted) > LargeBatchRows) {
        resetToTape();
        return true;
    }
    const bool lastMarkChanged = m_tape.markChanges() != m_markChanges && survived > 0;

    if (removed > 0) {
        // Views may read the doomed rows during beginRemoveRows, so the offset must be set before
        // it; count and offset must describe the new state before endRemoveRows.
        m_rowOffset = removed;
        beginRemoveRows({}, 0, removed - 1);
        m_rowCount -= removed;
        m_rowOffset = 0;
        endRemoveRows();
    }
    if (lastMarkChanged) {
        // Sent between removal and insertion, when the last surviving row is numbered survived -
        // 1.
        const QModelIndex mark = index(survived - 1, 1);
        emit dataChanged(mark, mark, {Qt::DisplayRole, Qt::AccessibleTextRole});
    }
    if (inserted > 0) {
        beginInsertRows({}, survived, survived + inserted - 1);
        m_rowCount += inserted;
        endInsertRows();
    }
    remember();
    return false;
}

void TapeModel::remember()
{
    m_removed = m_tape.rowsRemovedFromTop();
    m_markChanges = m_tape.markChanges();
    m_resetGeneration = m_tape.resetGeneration();
}

void TapeModel::resetToTape()
{
    beginResetModel();
    m_rowCount = m_tape.rowCount();
    m_rowOffset = 0;
    remember();
    endResetModel();
}

} // namespace qwerl
