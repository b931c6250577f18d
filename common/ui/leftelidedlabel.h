#pragma once

// A one-line display whose text may run wider than the control: the start of such a text gives
// way to "…" on the screen, so the user sees that something is cut and sees the end, where a
// number's last digits are. text() stays the whole text; it is what a copy, a drag and a screen
// reader take.
#include "common/ui/controlrow.h"

#include <QLabel>

namespace qwerl {

class LeftElidedLabel final : public QLabel {
    Q_OBJECT
public:
    // Named, placed, captioned and given its font by the layout row, as MakeLabel makes a label.
    LeftElidedLabel(QWidget* parent, const ControlRow& row);

    // The text as drawn: every line that does not fit the control's width ends with its end and
    // begins with "…".
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Which way the text runs, as QLabel reads it from the text.
    Qt::LayoutDirection textDirection() const;
    // Where QLabel draws its text: inside the frame and margin, less the indent of a framed label.
    QRect textRect() const;
};

// A calculator's readout: plain black text on white, right-aligned and centred on its line, cut
// at its start when too long. The text is what a screen reader reads as its name; `description`
// says what the number is.
LeftElidedLabel* MakeReadout(QWidget* parent, const ControlRow& row, const QString& description);

} // namespace qwerl
