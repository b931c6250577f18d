/*
 * Builds a window icon by running one painting routine, written in 32-unit coordinates, once per
 * pixmap size, and hands that icon to the theme lookup as its fallback.
 */
#include "common/ui/calculatoricon.h"

#include <QPainter>
#include <QPixmap>

namespace qwerl {

namespace {

void PaintPocketCalculator(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 128, 128));
    p.drawRoundedRect(QRectF(6.5, 1.5, 19, 29), 2, 2);
    p.setBrush(QColor(0, 128, 0));
    p.drawRect(QRectF(9.5, 4.5, 13, 6));
    p.setPen(QPen(QColor(0, 255, 0), 1));
    p.drawLine(QPointF(14, 7.5), QPointF(21, 7.5));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool equals = row == 3 && column == 3;
            p.setBrush(equals ? QColor(255, 0, 0) : QColor(255, 255, 255));
            // Keys are 2.5 wide at steps of 3.5: column 3 starts at 9.5 + 10.5 = 20 and ends at
            // 22.5, level with the right edge of the green display.
            p.drawRect(QRectF(9.5 + column * 3.5, 13.5 + row * 4, 2.5, 2.5));
        }
    }
}

} // namespace

QIcon CalculatorWindowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        PaintPocketCalculator(painter);
        // Painting ends here so that no painter is active on the pixmap when the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon SuiteIcon(const QString& themeName)
{
    return QIcon::fromTheme(themeName, CalculatorWindowIcon());
}

} // namespace qwerl
