/*
 * Shows Qt's file dialog for saving and turns down places where a file cannot or should not be
 * made. The constructor fills it from the request, and fitColumns() widens it whenever a folder's
 * listing has loaded. On OK, accept() tests the path's length, its folder and the folder's
 * contents in that order; the first refusal is shown and the dialog stays open, otherwise
 * QFileDialog carries on.
 */
#include "common/ui/savefiledialog.h"

#include "common/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qwerl {

SaveFileDialog::SaveFileDialog(Dialogs& dialogs, const SaveFileRequest& request, QWidget* parent)
    : QFileDialog(parent, request.title), m_dialogs(dialogs)
{
    // fitColumns() and the search for the model below need the child widgets and objects of Qt's
    // own dialog, which a native one does not provide.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(request.filters);
    setDefaultSuffix(request.defaultSuffix);
    selectFile(request.proposedPath);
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
    // Columns of 620 pixels and a scroll bar of 16 in a viewport of 500 lack 136, so a dialog 700
    // wide grows to 836 if the screen has room.
    const int missing =
        total + view->verticalScrollBar()->sizeHint().width() - view->viewport()->width();
    if (missing > 0) {
        const int room = screen() ? screen()->availableGeometry().width() : width() + missing;
        resize(std::min(width() + missing, room), height());
    }
}

namespace {

// Why the system would take no file at `path`, or nothing: a path or a name longer than it takes
// (it would report such a folder as missing).
QString TooLong(const QString& path)
{
    // The limits count encoded bytes, not characters. PATH_MAX includes the closing null, hence >=
    // here; NAME_MAX does not, hence > below. In UTF-8, 200 letters "é" take 400 bytes and exceed
    // a NAME_MAX of 255.
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return QStringLiteral("The name has %1 characters, too many for a path.\n\n"
                              "Choose a shorter name or folder.")
            .arg(path.size());
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (QFile::encodeName(parts[i]).size() > NAME_MAX)
            return QStringLiteral("The %1 %2 has %3 characters, too many for a name.\n\n"
                                  "Choose a shorter name.")
                .arg(i + 1 < parts.size() ? QStringLiteral("folder name") : QStringLiteral("name"),
                     parts[i])
                .arg(parts[i].size());
    }
    return {};
}

// A folder holding devices (/dev, /dev/input, ...) is no place for a tape: a name there would be
// a new file among the devices, or a device itself.
bool HoldsDevices(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened counts as holding no devices, so this check does not stop the
    // save.
    if (dir == nullptr)
        return false;
    bool devices = false;
    while (const dirent* entry = ::readdir(dir)) {
        unsigned char type = entry->d_type;
        // Some file systems leave the type out of the entry, so it is looked up. Links are not
        // followed, which matches what d_type reports for them; DT_REG merely stands for anything
        // that is no device.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISCHR(st.st_mode) ? DT_CHR : S_ISBLK(st.st_mode) ? DT_BLK : DT_REG;
        }
        if (type == DT_CHR || type == DT_BLK) {
            devices = true;
            // One device settles it; leaving the loop rather than the function lets closedir()
            // run.
            break;
        }
    }
    ::closedir(dir);
    return devices;
}

} // namespace

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    // With nothing selected there is no path to test, and QFileDialog decides.
    if (!files.isEmpty()) {
        const QFileInfo chosen(files.constFirst());
        // QFileDialog itself opens a folder whose name was typed; only a file's folder is checked.
        const QString folder = chosen.absolutePath();
        QString refusal = TooLong(chosen.absoluteFilePath());
        // An existing folder passes this and the next check, since accepting it only opens it in
        // the dialog.
        if (refusal.isEmpty() && !chosen.isDir() && !QFileInfo(folder).isDir())
            refusal = QStringLiteral("The folder %1 does not exist.\n\n"
                                     "Check the folder's name and try again.")
                          .arg(QDir::toNativeSeparators(folder));
        if (refusal.isEmpty() && !chosen.isDir() && HoldsDevices(folder))
            refusal = QStringLiteral("The folder %1 holds devices, not files.\n\n"
                                     "Choose another folder.")
                          .arg(QDir::toNativeSeparators(folder));
        if (!refusal.isEmpty()) {
            m_dialogs.showMessage(this, windowTitle(), refusal, MessageKind::Warning);
            // Returning before QFileDialog::accept() keeps the dialog open with the typed name.
            return;
        }
    }
    // QFileDialog asks here before an existing file is replaced, so a refused path never gets that
    // question.
    QFileDialog::accept();
}

} // namespace qwerl
