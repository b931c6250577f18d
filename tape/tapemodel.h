#pragma once

// The paper tape as a two-column table for the tape grid: column 0 the number (right-aligned),
// column 1 the mark. The model follows the tape's change counters in batches: after the engine
// has handled a key (or a whole paste), sync() turns what happened to the tape into row removals
// at the top, row insertions at the bottom and a change of the last row's mark, or a reset when
// the tape was started afresh or the batch was large.
#include "tape/papertape.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>

namespace qwerl {

class TapeModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TapeModel(const PaperTape& tape, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Which tape rows show a corrected entry: drawn in italics and described as corrected. A
    // correction starts the tape afresh for the model (see PaperTape::Exchange).
    void setCorrected(std::function<bool(int row)> corrected);

    // Brings the model up to date with the tape. Returns true when it did so with a reset.
    bool sync();

private:
    void remember();
    void resetToTape();

    const PaperTape& m_tape;
    std::function<bool(int row)> m_corrected;
    int m_rowCount = 0;
    // While old rows are being removed from the top, model row i is tape row i - m_rowOffset.
    int m_rowOffset = 0;
    std::uint64_t m_removed = 0;
    std::uint64_t m_markChanges = 0;
    std::uint64_t m_resetGeneration = 0;
};

} // namespace qwerl
