#include "common/ui/fixedcolours.h"

#include <QGroupBox>
#include <QPalette>
#include <QWidget>

namespace qwerl {

void SetFixedColours(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    // Some styles draw a frame's caption in the text colour of lists rather than of windows.
    if (qobject_cast<QGroupBox*>(widget) != nullptr)
        palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetFixedBaseColours(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

} // namespace qwerl
