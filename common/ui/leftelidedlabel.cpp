/*
 * Draws a label's text with the start of each overlong line cut off, while the label keeps the
 * whole text. paintEvent() asks shownText() for the drawn form; that measures each line against
 * textRect(), which is also the rectangle the painting uses, so measuring and drawing agree.
 * MakeReadout() sets such a label up for a calculator.
 */
#include "common/ui/leftelidedlabel.h"

#include "common/ui/fixedcolours.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include <string_view>

namespace qwerl {

LeftElidedLabel::LeftElidedLabel(QWidget* parent, const ControlRow& row)
    : QLabel(RowText(row.caption), parent)
{
    setObjectName(RowText(row.name));
    setGeometry(row.place.rect());
    ApplyFont(this, row.font);
    if (!row.spoken.empty())
        setAccessibleName(RowText(row.spoken));
}

Qt::LayoutDirection LeftElidedLabel::textDirection() const
{
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QRect LeftElidedLabel::textRect() const
{
    const int m = margin();
    QRect rect = contentsRect().adjusted(m, m, -m, -m);
    int indent = this->indent();
    // A negative indent means QLabel's default for a framed label. With an "x" 8 pixels wide and a
    // margin of 1, it is 8 / 2 - 1 = 3 pixels.
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
    if (indent > 0) {
        // Only an edge the text is aligned to moves in; centred text keeps the full width.
        const Qt::Alignment align = QStyle::visualAlignment(textDirection(), alignment());
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + indent);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - indent);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + indent);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - indent);
    }
    return rect;
}

QString LeftElidedLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = textRect().width();
    // elidedText() works on a single line, so each is cut on its own and the breaks are put back
    // afterwards.
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideLeft, width);
    return lines.join(QLatin1Char('\n'));
}

void LeftElidedLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel paints plain text, with the shown text in place of the whole one.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::LayoutDirection direction = textDirection();
    // The direction comes from the whole text and is forced, because the cut may remove the very
    // characters that decided it.
    const int flags =
        static_cast<int>(QStyle::visualAlignment(direction, alignment()))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, textRect(), flags, palette(), isEnabled(), shown,
                          foregroundRole());
}

LeftElidedLabel* MakeReadout(QWidget* parent, const ControlRow& row, const QString& description)
{
    auto* readout = new LeftElidedLabel(parent, row);
    readout->setTextFormat(Qt::PlainText);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetFixedColours(readout, Qt::white, Qt::black);
    readout->setAccessibleDescription(description);
    return readout;
}

} // namespace qwerl
