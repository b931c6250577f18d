/*
 * Draws the calculator's key symbols in black as vector shapes. KeySymbolSize gives the design
 * area of a symbol, PaintKeySymbol scales that area onto the caller's box, and PaintSymbol draws
 * in fixed design coordinates with the help of the small letter and polygon painters. The
 * coordinates and the design size belong together: changing one without the other shifts or
 * stretches the symbol.
 */
#include "rpn/keysymbol.h"

#include "common/ui/legacyfont.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace qwerl {

namespace {

// The width is in design units and grows with the painter's scale: 2.5 becomes 5 pixels in a box
// of twice the design size. Round caps reach half the width past each end.
QPen Stroke(qreal width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Letters are strokes rather than text, so they look the same whatever fonts are installed.
void PaintLetterX(QPainter& p, const QRectF& r)
{
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Uses the pen already set. In the swap symbol's box (23.5, 12, 6, 8) the arms meet at (26.5, 16)
// and the stem runs down to y 20.
void PaintLetterY(QPainter& p, const QRectF& r)
{
    const QPointF fork(r.center().x(), r.top() + r.height() * 0.5);
    p.drawLine(r.topLeft(), fork);
    p.drawLine(r.topRight(), fork);
    p.drawLine(fork, QPointF(fork.x(), r.bottom()));
}

// Drawn without a pen, so the shape ends exactly at its points. Saving and restoring keeps the
// caller's pen for whatever follows.
void FillPolygon(QPainter& p, std::initializer_list<QPointF> points)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
    p.restore();
}

void PaintOutline(QPainter& p, std::initializer_list<QPointF> points)
{
    p.save();
    p.setPen(Stroke(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
    p.restore();
}

// Expects a painter already scaled to design units and without a brush, since drawPath() would
// fill the open curves of Pi and Square. It leaves the pen and font changed; PaintKeySymbol
// restores them.
void PaintSymbol(QPainter& p, KeySymbol symbol)
{
    switch (symbol) {
    case KeySymbol::Slash:
        p.setPen(Stroke(2.5));
        p.drawLine(QPointF(20.5, 7), QPointF(11.5, 25));
        break;
    case KeySymbol::Asterisk:
        p.setPen(Stroke(2.2));
        p.drawLine(QPointF(16, 9), QPointF(16, 23));
        p.drawLine(QPointF(10, 12.5), QPointF(22, 19.5));
        p.drawLine(QPointF(10, 19.5), QPointF(22, 12.5));
        break;
    case KeySymbol::Minus: p.fillRect(QRectF(8, 14.5, 16, 3), Qt::black); break;
    case KeySymbol::Plus:
        // Both bars are 16 by 3 and centred on (16, 16): this one spans 8 to 24 across, the next 8
        // to 24 down.
        p.fillRect(QRectF(8, 14.5, 16, 3), Qt::black);
        p.fillRect(QRectF(14.5, 8, 3, 16), Qt::black);
        break;
    case KeySymbol::Reciprocal:
        p.setPen(Stroke(1.6));
        p.drawPolyline(QPolygonF({QPointF(14, 6.5), QPointF(16, 4.5), QPointF(16, 13)}));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
        PaintLetterX(p, QRectF(12.5, 19, 7, 8));
        break;
    case KeySymbol::Pi: {
        p.setPen(Stroke(2));
        QPainterPath path;
        path.moveTo(8, 12.5);
        path.quadTo(9, 10, 12, 10);
        path.lineTo(24, 10);
        // Each moveTo() starts a separate stroke, so the legs are not joined to the end of the top
        // bar.
        path.moveTo(13.5, 10);
        path.quadTo(13.5, 19, 10.5, 23);
        path.moveTo(19.5, 10);
        path.lineTo(19.5, 20);
        path.quadTo(19.5, 23, 22.5, 22);
        p.drawPath(path);
        break;
    }
    case KeySymbol::Root:
        p.setPen(Stroke(1.8));
        p.drawPolyline(QPolygonF({QPointF(6.5, 17), QPointF(9.5, 15.5), QPointF(13.5, 24),
                                  QPointF(18.5, 7), QPointF(26, 7)}));
        break;
    case KeySymbol::Square: {
        p.setPen(Stroke(2));
        PaintLetterX(p, QRectF(7, 12, 11, 12));
        p.setPen(Stroke(1.4));
        QPainterPath two;
        two.moveTo(20.5, 8.5);
        two.cubicTo(20.5, 5.5, 25.5, 5.5, 25, 9);
        two.lineTo(20.5, 14);
        two.lineTo(25.5, 14);
        p.drawPath(two);
        break;
    }
    case KeySymbol::SwapXY:
        p.setPen(Stroke(1.6));
        PaintLetterX(p, QRectF(2.5, 12, 6, 8));
        PaintLetterY(p, QRectF(23.5, 12, 6, 8));
        p.setPen(Stroke(1.3));
        // The shaft's ends lie inside the heads, which start at x 10 and 22 and are 4 wide, so its
        // round caps stay hidden.
        p.drawLine(QPointF(13, 16), QPointF(19, 16));
        FillPolygon(p, {QPointF(10, 16), QPointF(14, 13.2), QPointF(14, 18.8)});
        FillPolygon(p, {QPointF(22, 16), QPointF(18, 13.2), QPointF(18, 18.8)});
        break;
    case KeySymbol::PlusMinus:
        p.setPen(Stroke(2));
        p.drawLine(QPointF(16, 7), QPointF(16, 17));
        p.drawLine(QPointF(11, 12), QPointF(21, 12));
        p.drawLine(QPointF(11, 22), QPointF(21, 22));
        break;
    case KeySymbol::DownTriangle:
        PaintOutline(p, {QPointF(8, 11), QPointF(24, 11), QPointF(16, 22)});
        break;
    case KeySymbol::UpTriangle:
        PaintOutline(p, {QPointF(8, 21), QPointF(24, 21), QPointF(16, 10)});
        break;
    case KeySymbol::Backspace: {
        p.setPen(Stroke(2));
        p.drawLine(QPointF(9, 16), QPointF(24, 16));
        FillPolygon(p, {QPointF(4, 16), QPointF(11, 11), QPointF(11, 21)});
        QFont font = LegacyFont(QStringLiteral("MS Sans Serif"), 8, true);
        // Replaces the point size with one in design units, so the words scale with the box and do
        // not depend on the screen's resolution. Each word gets a row 13 high, right of the arrow
        // that ends near x 24.
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(27, 3, 44, 13), Qt::AlignCenter, QStringLiteral("Back"));
        p.drawText(QRectF(27, 16, 44, 13), Qt::AlignCenter, QStringLiteral("space"));
        break;
    }
    }
}

} // namespace

QSizeF KeySymbolSize(KeySymbol symbol)
{
    // Backspace is wider to make room for its words, which reach x 71.
    return symbol == KeySymbol::Backspace ? QSizeF(72, 32) : QSizeF(32, 32);
}

void PaintKeySymbol(QPainter& painter, KeySymbol symbol, const QRectF& box)
{
    const QSizeF design = KeySymbolSize(symbol);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translation comes before scaling so that the box's corner is not scaled too. A 36 by 16 box
    // for Backspace gives a factor of 0.5 both ways; a box of other proportions stretches the
    // symbol.
    painter.translate(box.topLeft());
    painter.scale(box.width() / design.width(), box.height() / design.height());
    PaintSymbol(painter, symbol);
    painter.restore();
}

} // namespace qwerl
