#pragma once

// A window's key preview: the window sees every key of its controls before the control with the
// focus does. It watches the window and every widget in it, also those made later, and leaves
// alone the keys of another window (a dialog over this one, an open menu). A key press or release
// is handed on once, where it starts: at the window's focused widget, or the window itself when
// none has the focus. The ShortcutOverride that comes before a press is handed on at each widget it
// reaches on its way up to the window, and the preview is installed there again first, so that it
// stays each control's first filter.
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace qwerl {

class KeyPreview final : public QObject {
    Q_OBJECT
public:
    // `preview` returns true when it has taken the event, which then goes no further.
    using Preview = std::function<bool(QWidget& receiver, QKeyEvent& key)>;

    // A child of `window`; it goes with it.
    KeyPreview(QWidget* window, Preview preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Installs the preview on the widget and on every widget inside it.
    void watch(QWidget* widget);

    QWidget* m_window;
    Preview m_preview;
};

} // namespace qwerl
