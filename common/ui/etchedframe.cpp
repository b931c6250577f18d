/*
 * Paints a group box with an etched rectangle for its border and leaves the caption to the style.
 */
#include "common/ui/etchedframe.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <qdrawutil.h>

namespace qwerl {

namespace {

constexpr int CaptionIndent = 6;

} // namespace

EtchedFrame::EtchedFrame(const QString& title, QWidget* parent, Caption caption)
    : QGroupBox(title, parent), m_caption(caption)
{}

void EtchedFrame::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    QRect caption;
    if (m_caption == Caption::OnTheLine) {
        option.rect.translate(CaptionIndent, 0);
        caption =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        // A caption 15 pixels high from y 0 has its centre at 7, so the top line runs at y 7.
        frame = rect().adjusted(0, caption.center().y(), 0, 0);
    }
    qDrawShadeRect(&painter, frame, palette(), true, 1);
    // Clears the line behind the caption before the text is drawn; for Inside the rectangle is
    // still null and nothing is filled.
    if (caption.isValid())
        painter.fillRect(caption, palette().brush(backgroundRole()));
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace qwerl
