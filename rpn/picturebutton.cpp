/*
 * Paints a raised or sunken grey key and leaves the symbol on it to PaintKeySymbol. The base class
 * tracks the mouse; paintEvent asks isDown() on each repaint, so no pressed state is stored here.
 */
#include "rpn/picturebutton.h"

#include <QPainter>

namespace qwerl {

PictureButton::PictureButton(KeySymbol symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize PictureButton::sizeHint() const { return KeySymbolSize(m_symbol).toSize(); }

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect key = rect();
    const bool down = isDown();
    painter.fillRect(key, QColor(192, 192, 192));

    // A two-pixel bevel: light above and left, dark below and right; a pressed key is sunk.
    const QColor light = down ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor dark = down ? QColor(255, 255, 255) : QColor(128, 128, 128);
    const QColor outer = down ? QColor(0, 0, 0) : QColor(255, 255, 255);
    // right() and bottom() are the last pixels inside the key, 31 for a 32-pixel side, so lines
    // drawn there are not clipped.
    const int r = key.right();
    const int b = key.bottom();
    painter.setPen(outer);
    painter.drawLine(0, 0, r - 1, 0);
    painter.drawLine(0, 0, 0, b - 1);
    painter.setPen(light);
    painter.drawLine(1, 1, r - 2, 1);
    painter.drawLine(1, 1, 1, b - 2);
    // When pressed, the outermost right and bottom lines take the face colour, leaving the white
    // line inside them as the edge.
    painter.setPen(down ? QColor(192, 192, 192) : QColor(0, 0, 0));
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
    painter.setPen(dark);
    painter.drawLine(1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, 1, r - 1, b - 1);

    QRectF face(key);
    if (down)
        face.translate(1, 1);
    PaintKeySymbol(painter, m_symbol, face);
}

} // namespace qwerl
