#include "common/ui/dialogs.h"

#include "common/ui/savefiledialog.h"
#include "common/ui/tapefontdialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>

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

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const QFont& initial)
{
    TapeFontDialog dialog(*this, initial, parent);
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

int QtDialogs::runModal(QDialog* dialog) { return dialog->exec(); }

} // namespace qwerl
