#include "launcher/centerform.h"

#include "common/ui/framegeometry.h"
#include "common/twips.h"

#include <QScreen>
#include <QWidget>

namespace qwerl {

namespace {

// Half the screen less half the window, worked in twips; a half pixel rounds away from zero, as
// twips do when they become pixels.
int CentredOffset(int screenPixels, int windowPixels)
{
    const double twips = PixelsToTwips(screenPixels) / 2.0 - PixelsToTwips(windowPixels) / 2.0;
    return qRound(twips / TwipsPerPixel);
}

} // namespace

void CenterForm(QWidget* window)
{
    const QRect screen = window->screen()->geometry();
    const QSize frame = window->frameGeometry().size();
    const int top = screen.top() + CentredOffset(screen.height(), frame.height());
    MoveFrameOnScreen(window, QPoint(window->pos().x(), top), frame);
    MoveFrameOnScreen(window,
                      QPoint(screen.left() + CentredOffset(screen.width(), frame.width()), top),
                      frame);
}

} // namespace qwerl
