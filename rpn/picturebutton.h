#pragma once

// A clickable picture of a raised grey key with a symbol on it. Like the pictures of the old
// keypad it reacts to the mouse only: it never takes the keyboard focus.
#include "rpn/keysymbol.h"

#include <QAbstractButton>

namespace qwerl {

class PictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(KeySymbol symbol, QWidget* parent = nullptr);

    KeySymbol symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeySymbol m_symbol;
};

} // namespace qwerl
