#include "common/ui/dialogs.h"

#include "common/ui/fontdialog.h"
#include "common/ui/numberdialog.h"
#include "common/ui/ownedwindow.h"
#include "common/ui/savefiledialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace qwerl {

namespace {

// Qt sizes a message box by its text, but the window manager draws the title, bold, beside the
// window's icon and its minimise, maximise and close boxes: a short text left room for the first
// letter of "ERROR" only. Each of those four is taken as a square a title bar high, and a fifth
// for the frame's paddings.
int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int boxSide = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 5 * boxSide;
}

// QMessageBox fixes its own size from its layout each time it is shown, so the width is asked of
// the button row, which spans the whole box.
void WidenForTitle(QMessageBox& box)
{
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons || !box.layout())
        return;
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(TitleBarWidth(box.windowTitle()) - margins.left() - margins.right());
}

// The user's input, which a modal window keeps from the windows behind it.
bool IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    // A window manager's close box; the program's own close() is not spontaneous.
    case QEvent::Close: return event.spontaneous();
    default: return false;
    }
}

// The widgets KeepReachableDuringProgress keeps within reach.
std::vector<QPointer<QWidget>>& ReachableWidgets()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

// Whether `event` for `object` goes to a widget kept within reach: to the widget or a control
// inside it, or to the window that holds it, which passes its input on to the widget under the
// pointer or with the focus (whose own event is then judged). A window's close box stays out of
// reach: its close event goes on to the window's widget.
bool IsKeptWithinReach(const QObject* object, const QEvent& event)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    const auto* window = qobject_cast<const QWindow*>(object);
    for (const QPointer<QWidget>& reachable : ReachableWidgets()) {
        if (reachable.isNull())
            continue;
        if (widget != nullptr && (widget == reachable || reachable->isAncestorOf(widget)))
            return true;
        if (window != nullptr && event.type() != QEvent::Close
            && reachable->window()->windowHandle() == window)
            return true;
    }
    return false;
}

// A QProgressDialog, modal to its window, shown ShownAfterMs after the work began. Until it
// shows, Qt's modality does not hold yet, so an application-wide filter keeps input from every
// other window from the start; it is the filter, not Qt's modality, that keeps the other windows
// out of reach, so that what is kept within reach stays so. The bar is set directly:
// QProgressDialog::setValue runs a nested event loop once a modal dialog is shown, and the work
// this dialog follows already runs from the event loop.
class QtProgress final : public QObject, public Progress {
public:
    QtProgress(QWidget* parent, const QString& title, const QString& label, int maximum,
               std::chrono::steady_clock::time_point began)
        : m_dialog(new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, parent)),
          m_bar(new QProgressBar)
    {
        m_dialog->setWindowTitle(title);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setBar(m_bar);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
        m_dialog->setMinimumDuration(static_cast<int>(
            std::clamp<std::chrono::milliseconds::rep>(ShownAfterMs - waited.count(), 0,
                                                       ShownAfterMs)));
        // The first value starts the timer that shows the dialog.
        m_dialog->setValue(0);
        qApp->installEventFilter(this);
    }

    ~QtProgress() override { qApp->removeEventFilter(this); }

    void setValue(int value) override
    {
        if (m_dialog)
            m_bar->setValue(value);
    }

    bool wasCanceled() const override { return m_dialog && m_dialog->wasCanceled(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return m_dialog && IsUserInput(*event) && !isOwnObject(watched)
               && !IsKeptWithinReach(watched, *event);
    }

private:
    bool isOwnObject(const QObject* object) const
    {
        if (object == m_dialog->windowHandle())
            return true;
        for (; object != nullptr; object = object->parent()) {
            if (object == m_dialog)
                return true;
        }
        return false;
    }

    // Short work shows nothing; long work shows its dialog within half a second of its start, the
    // dialog's own mapping and a slice under way at that moment included.
    static constexpr int ShownAfterMs = 400;

    // The dialog is a child of its parent window and may go with it first.
    OwnedWindow<QProgressDialog> m_dialog;
    QProgressBar* m_bar;
};

} // namespace

void QtDialogs::showMessage(QWidget* parent, const QString& title, const QString& text,
                            MessageKind kind)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Critical: icon = QMessageBox::Critical; break;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    WidenForTitle(box);
    box.exec();
}

QString QtDialogs::askText(QWidget* parent, const QString& title, const QString& prompt)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

std::optional<QString> QtDialogs::askNumber(QWidget* parent, const NumberRequest& request)
{
    NumberDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const FontRequest& request)
{
    FontDialog dialog(*this, request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QString> QtDialogs::chooseSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    SaveFileDialog dialog(*this, request, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogs::runModal(QDialog* dialog) { return dialog->exec(); }

std::unique_ptr<Progress> QtDialogs::startProgress(QWidget* parent, const QString& title,
                                                   const QString& label, int maximum,
                                                   std::chrono::steady_clock::time_point began)
{
    return std::make_unique<QtProgress>(parent, title, label, maximum, began);
}

void KeepReachableDuringProgress(QWidget* widget)
{
    std::vector<QPointer<QWidget>>& widgets = ReachableWidgets();
    std::erase_if(widgets, [](const QPointer<QWidget>& kept) { return kept.isNull(); });
    widgets.emplace_back(widget);
}

} // namespace qwerl
