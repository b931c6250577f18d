/*
 * A save dialog that widens itself to show its file columns and refuses a name in a missing
 * folder. The constructor ties fitColumns to the file model's loading signal, and accept checks
 * the folder before QFileDialog does its own part. Messages go through the Dialogs reference,
 * which has to outlive the dialog.
 */
#include "common/ui/savefiledialog.h"

#include "common/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace qwerl {

SaveFileDialog::SaveFileDialog(Dialogs& dialogs, const SaveFileRequest& request, QWidget* parent)
    : QFileDialog(parent, request.title), m_dialogs(dialogs)
{
    // The lookups of the file model and tree view by findChild depend on this: a native dialog has
    // no such widgets to find.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(request.filters);
    setDefaultSuffix(request.defaultSuffix);
    selectFile(request.proposedPath);
    // Columns are fitted once a folder's entries have been loaded, as their widths depend on the
    // names.
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::directoryLoaded, this, &SaveFileDialog::fitColumns);
}

void SaveFileDialog::fitColumns()
{
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return;
    int total = 0;
    for (int column = 0; column < view->header()->count(); ++column) {
        view->resizeColumnToContents(column);
        total += view->header()->sectionSize(column);
    }
    // With columns of 700, a scroll bar of 15 and a viewport of 600, the dialog is 115 too narrow.
    // Zero or less leaves its size alone.
    const int missing =
        total + view->verticalScrollBar()->sizeHint().width() - view->viewport()->width();
    if (missing > 0) {
        // Without a screen the room equals the wanted width, so the limit has no effect.
        const int room = screen() ? screen()->availableGeometry().width() : width() + missing;
        resize(std::min(width() + missing, room), height());
    }
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo chosen(files.constFirst());
        // QFileDialog itself opens a folder whose name was typed; only a file's folder is checked.
        const QString folder = chosen.absolutePath();
        if (!chosen.isDir() && !QFileInfo(folder).isDir()) {
            m_dialogs.showMessage(this, windowTitle(),
                                  QStringLiteral("The folder %1 does not exist.\n\n"
                                                 "Check the folder's name and try again.")
                                      .arg(QDir::toNativeSeparators(folder)),
                                  MessageKind::Warning);
            // Returning without the base call keeps the dialog open, with the typed name there to
            // correct.
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace qwerl
