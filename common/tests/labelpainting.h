#pragma once

// What a plain QLabel made like `like` paints for `text`: the picture a display that shortens its
// text must show, compared pixel for pixel by the windows' tests.
#include <QImage>
#include <QLabel>
#include <QString>

namespace qwerl::testing {

inline QImage PlainLabelPainting(const QLabel* like, const QString& text)
{
    QLabel plain(like->parentWidget());
    plain.setGeometry(like->geometry());
    plain.setFont(like->font());
    plain.setPalette(like->palette());
    plain.setAutoFillBackground(like->autoFillBackground());
    plain.setFrameStyle(like->frameStyle());
    plain.setAlignment(like->alignment());
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text);
    plain.show();
    return plain.grab().toImage();
}

} // namespace qwerl::testing
