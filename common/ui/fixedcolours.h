#pragma once

// A background colour of the program's own always comes with the text colour drawn on it: left
// to the desktop's palette, the text would be in the desktop's colour, chosen for the desktop's
// background (light text on the program's light grey under a dark palette).
#include <QColor>

class QWidget;

namespace qwerl {

// The background of a window, panel, frame or label, and the text on it; the controls inside
// take both with it. Filled by the widget itself.
void SetFixedColours(QWidget* widget, const QColor& background, const QColor& text);

// The background of a list or text box, under its entries or its text, and their colour.
void SetFixedBaseColours(QWidget* widget, const QColor& background, const QColor& text);

} // namespace qwerl
