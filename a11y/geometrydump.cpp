// Prints the geometry of every window of the suite and of each control it shows, so that two runs
// under different QT_SCALE_FACTOR values can be compared; the scale factor is read when the
// application starts, hence a program of its own.
//
//   a11y_geometry_dump [WINDOW...]      (all windows when none is named)
//
// One line per window, then one per visible control, tab-separated:
//   window  NAME  WIDTH  HEIGHT  PHYSICAL_WIDTH  PHYSICAL_HEIGHT
//   control PATH  X  Y  WIDTH  HEIGHT
// Sizes and positions are device-independent pixels relative to the window; the physical size is
// what the window paints in device pixels. A control's path names it by object name, or by class
// and place among its unnamed siblings, from the window down.
#include "common/tests/scripteddialogs.h"
#include "a11y/windowcatalog.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>

namespace {

QString Segment(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    int place = 0;
    for (const QObject* sibling : widget->parent()->children()) {
        if (sibling == widget)
            break;
        if (sibling->isWidgetType() && sibling->objectName().isEmpty()
            && sibling->metaObject() == widget->metaObject())
            ++place;
    }
    return QStringLiteral("%1#%2")
        .arg(QString::fromLatin1(widget->metaObject()->className()))
        .arg(place);
}

QString PathIn(const QWidget* window, const QWidget* widget)
{
    QStringList segments;
    for (const QWidget* w = widget; w != window; w = w->parentWidget())
        segments.prepend(Segment(w));
    return segments.join(QLatin1Char('/'));
}

void Dump(QTextStream& out, const QString& name, QWidget& window)
{
    const QSize physical = window.grab().size();
    out << "window\t" << name << '\t' << window.width() << '\t' << window.height() << '\t'
        << physical.width() << '\t' << physical.height() << '\n';
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(&window))
            continue;
        const QRect rect(control->mapTo(&window, QPoint(0, 0)), control->size());
        out << "control\t" << PathIn(&window, control) << '\t' << rect.x() << '\t' << rect.y()
            << '\t' << rect.width() << '\t' << rect.height() << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tape window reads its settings at load: never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);

    QStringList names = app.arguments().mid(1);
    if (names.isEmpty()) {
        for (const qwerl::CatalogWindow& window : qwerl::WindowCatalog())
            names << window.name;
    }

    QTextStream out(stdout);
    qwerl::ScriptedDialogs dialogs;
    for (const QString& name : names) {
        std::unique_ptr<QWidget> window = qwerl::MakeCatalogWindow(name, dialogs);
        if (!window) {
            std::fprintf(stderr, "no window named %s\n", qPrintable(name));
            return 2;
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            std::fprintf(stderr, "window %s was never exposed\n", qPrintable(name));
            return 1;
        }
        Dump(out, name, *window);
    }
    out.flush();
    return 0;
}
