#include "common/ui/savefiledialog.h"

#include "common/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace qwerl {

SaveFileDialog::SaveFileDialog(Dialogs& dialogs, const SaveFileRequest& request, QWidget* parent)
    : QFileDialog(parent, request.title), m_dialogs(dialogs)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(request.filters);
    setDefaultSuffix(request.defaultSuffix);
    selectFile(request.proposedPath);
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
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace qwerl
