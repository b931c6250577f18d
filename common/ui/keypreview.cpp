/*
 * Puts one event filter on a window and the widgets inside it, and lets a callback decide whether
 * a key event stops there. The constructor and eventFilter() both install it through watch(), the
 * latter for widgets added afterwards.
 */
#include "common/ui/keypreview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace qwerl {

KeyPreview::KeyPreview(QWidget* window, Preview preview)
    : QObject(window), m_window(window), m_preview(std::move(preview))
{
    watch(window);
}

void KeyPreview::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    for (QWidget* child : inside)
        child->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget*>(child));
        // The answer is false so that the parent still handles the added child itself.
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (type == QEvent::ShortcutOverride) {
        // Qt runs the filter installed last first, and installing one again moves it to the front,
        // ahead of filters the control has gained since.
        widget->installEventFilter(this);
        return m_preview(*widget, key);
    }
    // A key event travels from the focused control up to the window; the preview takes it once,
    // where it starts.
    QWidget* start = m_window->focusWidget() ? m_window->focusWidget() : m_window;
    if (widget != start)
        return false;
    return m_preview(*widget, key);
}

} // namespace qwerl
