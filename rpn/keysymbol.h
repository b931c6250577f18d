#pragma once

// The symbols of the RPN keypad's picture buttons, drawn as vector shapes so they stay sharp at
// any scale.
#include <QSizeF>

class QPainter;
class QRectF;

namespace qwerl {

enum class KeySymbol {
    Slash,
    Asterisk,
    Minus,
    Reciprocal, // 1 over X
    Pi,
    Plus,
    Root,
    Square, // X with a superscript 2
    SwapXY, // X and Y joined by a double arrow
    PlusMinus,
    DownTriangle,
    UpTriangle,
    Backspace, // left arrow and the words "Back space"
};

// The design box of a symbol in pixels: 32 x 32, the Backspace key 72 x 32.
QSizeF KeySymbolSize(KeySymbol symbol);

// Draws the symbol in black, its design box stretched over `box`.
void PaintKeySymbol(QPainter& painter, KeySymbol symbol, const QRectF& box);

} // namespace qwerl
