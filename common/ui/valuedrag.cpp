/*
 * Two event filters carry a text from one widget to another by right-button drag. RightButtonDrag
 * remembers where the button went down and, once the pointer has moved far enough, asks for the
 * value, packs it with MakeValueMimeData and runs the drag. ValueDropTarget unpacks it with
 * ValueFromMimeData and hands it to its callback. On an X11 screen without a compositing manager,
 * the drag's picture is also masked to its shape.
 */
#include "common/ui/valuedrag.h"

#include <QApplication>
#include <QBitmap>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string>

#include <xcb/xcb.h>

namespace qwerl {

namespace {

// Whether the X screen shows windows' transparency: only with a compositing manager, which owns
// the selection _NET_WM_CM_S<screen>. Other platforms composite always.
bool ScreenHasAlpha()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return true;
    xcb_connection_t* connection = x11->connection();
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    // Screen 1 gives _NET_WM_CM_S1. A failed atom lookup below counts as transparency, so no mask
    // is set, while a failed owner lookup counts as none.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.c_str()),
                              nullptr);
    if (atom == nullptr)
        return true;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr);
    std::free(atom);
    const bool composited = owner != nullptr && owner->owner != XCB_NONE;
    std::free(owner);
    return composited;
}

// The window Qt shows the drag's picture in paints its transparent pixels opaque where the screen
// has no alpha (a white square around the picture): a mask of the picture's shape cuts them away.
void MaskDragIconWindows(const QBitmap& shape)
{
    // Called from a zero timer that fires inside the drag's own event loop, once the window can
    // exist. The window is found by class name, since Qt has no public header for that class.
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        if (window->inherits("QShapedPixmapWindow"))
            window->setMask(QRegion(shape));
    }
}

} // namespace

QMimeData* MakeValueMimeData(const QString& value)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(ValueMimeType), value.toUtf8());
    return mime;
}

std::optional<QString> ValueFromMimeData(const QMimeData* mime)
{
    const QString type = QString::fromLatin1(ValueMimeType);
    if (mime == nullptr || !mime->hasFormat(type))
        return std::nullopt;
    // An empty text is still a value: callers must test the optional, not the string.
    return QString::fromUtf8(mime->data(type));
}

RightButtonDrag::RightButtonDrag(QWidget* source, std::function<QString()> value, QPixmap icon)
    : QObject(source), m_value(std::move(value)), m_icon(std::move(icon))
{
    source->installEventFilter(this);
}

bool RightButtonDrag::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        // A quick second press arrives as a double click and not as a press, so both cases record
        // the start of a possible drag.
        m_pressPos = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressPos || !(mouse->buttons() & Qt::RightButton))
            return false;
        // With a drag distance of 10, a move from (5, 5) to (9, 10) counts 9 and is only
        // swallowed; one to (9, 11) counts 10 and starts the drag.
        if ((mouse->position().toPoint() - *m_pressPos).manhattanLength()
            < QApplication::startDragDistance())
            return true;
        // Cleared before exec(), which runs an event loop of its own: a further move seen here
        // must not start a second drag, and the release that ends the drag may not arrive here.
        m_pressPos.reset();
        auto* drag = new QDrag(watched);
        drag->setMimeData(MakeValueMimeData(m_value()));
        if (!m_icon.isNull()) {
            drag->setPixmap(m_icon);
            drag->setHotSpot(QPoint(m_icon.width() / 2, m_icon.height() / 2));
            // The picture's window is made when the drag starts, inside exec().
            if (!ScreenHasAlpha())
                QTimer::singleShot(0, drag,
                                   [shape = m_icon.mask()] { MaskDragIconWindows(shape); });
        }
        // A copy, so that a drop in another top-level window is not taken as a move under X11.
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        m_pressPos.reset();
        return true;
    }
    default: return false;
    }
}

ValueDropTarget::ValueDropTarget(QWidget* target, std::function<void(const QString&)> onDrop)
    : QObject(target), m_onDrop(std::move(onDrop))
{
    // Without this Qt sends the widget no drag events, and the filter would see none.
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool ValueDropTarget::takeDrop(const QMimeData* mime)
{
    const std::optional<QString> value = ValueFromMimeData(mime);
    if (!value)
        return false;
    m_onDrop(*value);
    return true;
}

// The drag events handled here are consumed whether the value is accepted or refused, so the
// target's own drag handlers never run.
bool ValueDropTarget::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // source() is null for drags from other programs.
        if (drag->source() != nullptr && ValueFromMimeData(drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave: return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The same data is checked here as in takeDrop(), so its result needs no look below.
        if (drop->source() == nullptr || !ValueFromMimeData(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        takeDrop(drop->mimeData());
        return true;
    }
    default: return false;
    }
}

} // namespace qwerl
