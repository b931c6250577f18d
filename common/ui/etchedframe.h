#pragma once

// A frame drawn with the classic etched border. The style's own group-box frame is a picture, and
// the first picture read loads every image-format plugin installed, milliseconds at start-up.
#include <QGroupBox>

namespace qwerl {

class EtchedFrame final : public QGroupBox {
public:
    // Inside: the border where the style puts its frame, the caption where the style puts it.
    // OnTheLine: as classic dialogs draw it, the top line through the middle of the caption, the
    // caption a little in from the left on the frame's own colour; controls placed just below the
    // caption are then inside the frame.
    enum class Caption { Inside, OnTheLine };

    EtchedFrame(const QString& title, QWidget* parent, Caption caption = Caption::Inside);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Caption m_caption;
};

} // namespace qwerl
