#pragma once

// Draws the tape's cells as paper shows them: the text a pixel inside each side of its cell and
// never elided. A cell whose text is wider than the cell (a row printed before the tape font grew)
// is drawn whole in a smaller size of the tape font, so a number never reads as another one.
#include <QStyledItemDelegate>

namespace qwerl {

class TapeDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Blank on each side of a cell's text.
    static constexpr int CellMargin = 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The font the text is drawn in: the tape font when the text fits the cell between its
    // margins, otherwise the largest smaller size of it in which the text fits.
    static QFont FittedFont(const QFont& font, const QString& text, int cellWidth);
};

} // namespace qwerl
