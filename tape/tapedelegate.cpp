#include "tape/tapedelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qwerl {

namespace {

// Sizes are tried from the estimate downwards in these steps, and never below the smallest.
constexpr qreal PointStep = 0.25;
constexpr qreal SmallestPoints = 1;
constexpr int SmallestPixels = 1;

bool Fits(const QFont& font, const QString& text, int room)
{
    return QFontMetrics(font).horizontalAdvance(text) <= room;
}

} // namespace

QFont TapeDelegate::FittedFont(const QFont& font, const QString& text, int cellWidth)
{
    const int room = std::max(1, cellWidth - 2 * CellMargin);
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advance <= room)
        return font;
    QFont smaller(font);
    if (font.pointSizeF() > 0) {
        // The advance shrinks about in step with the size; hinting may want a little less.
        for (qreal points = font.pointSizeF() * room / advance; points > SmallestPoints;
             points -= PointStep) {
            smaller.setPointSizeF(points);
            if (Fits(smaller, text, room))
                return smaller;
        }
        smaller.setPointSizeF(SmallestPoints);
        return smaller;
    }
    for (int pixels = font.pixelSize() * room / advance; pixels > SmallestPixels; --pixels) {
        smaller.setPixelSize(pixels);
        if (Fits(smaller, text, room))
            return smaller;
    }
    smaller.setPixelSize(SmallestPixels);
    return smaller;
}

void TapeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style draws the cell's background, selection and focus; the text is drawn here, since
    // the style keeps a wider margin and elides what does not fit in it.
    item.text.clear();
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (text.isEmpty())
        return;

    QPalette::ColorGroup group = QPalette::Normal;
    if (!(item.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (!(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setClipRect(item.rect);
    painter->setFont(FittedFont(item.font, text, item.rect.width()));
    painter->setPen(item.palette.color(group, role));
    painter->drawText(item.rect.adjusted(CellMargin, 0, -CellMargin, 0),
                      int(item.displayAlignment) | Qt::TextSingleLine, text);
    painter->restore();
}

} // namespace qwerl
