#include "common/ui/motifhints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace qwerl {

namespace {

// The Motif window manager's values, as its header MwmUtil.h defines them.
enum : std::uint32_t {
    HintsFunctions = 1U << 0,
    HintsDecorations = 1U << 1,
    FunctionMove = 1U << 2,
    FunctionMinimise = 1U << 3,
    FunctionMaximise = 1U << 4,
    FunctionClose = 1U << 5,
    DecorationBorder = 1U << 1,
    DecorationTitle = 1U << 3,
    DecorationMenu = 1U << 4,
    DecorationMinimise = 1U << 5,
    DecorationMaximise = 1U << 6,
};

void WriteMotifHints(QWidget* widget)
{
    // The platform window's own id: the widget's winId() keeps the first X window's.
    QWindow* window = widget->windowHandle();
    if (window == nullptr)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform offers the X interface without a connection.
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr);
    if (reply == nullptr)
        return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    const MotifHints hints = FixedWindowMotifHints(widget->windowFlags());
    // Input mode and status follow, unused.
    const std::array<std::uint32_t, 5> property{hints.flags, hints.functions, hints.decorations, 0,
                                                0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom, atom, 32, property.size(),
                        property.data());
    xcb_flush(connection);
}

class MotifHintsKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped, so the window manager reads these
        // hints when it frames the window. A change of the stay-on-top flag on the way makes Qt
        // replace the X window as it maps it, with its own hints: the new one gets them once it
        // is shown.
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::ShowToParent)
            WriteMotifHints(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

MotifHints FixedWindowMotifHints(Qt::WindowFlags flags)
{
    MotifHints hints;
    hints.flags = HintsFunctions | HintsDecorations;
    hints.functions = FunctionMove;
    hints.decorations = DecorationBorder | DecorationTitle;
    if (flags.testFlag(Qt::WindowSystemMenuHint))
        hints.decorations |= DecorationMenu;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
        hints.functions |= FunctionMinimise;
        hints.decorations |= DecorationMinimise;
    }
    if (flags.testFlag(Qt::WindowMaximizeButtonHint)) {
        hints.functions |= FunctionMaximise;
        hints.decorations |= DecorationMaximise;
    }
    if (flags.testFlag(Qt::WindowCloseButtonHint))
        hints.functions |= FunctionClose;
    return hints;
}

void KeepFixedWindowMotifHints(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->installEventFilter(new MotifHintsKeeper(window));
}

} // namespace qwerl
