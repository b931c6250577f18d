#include "common/ui/endprogram.h"

#include <QApplication>
#include <QWidget>

namespace qwerl {

void EndProgram()
{
    // Hiding sends no close event, so no window's close handler runs.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

} // namespace qwerl
