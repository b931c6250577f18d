#pragma once

// The Save As dialog. A name whose folder does not exist is refused inside the dialog, as the
// platforms' own dialogs do: a message names the folder and the dialog stays open with the name,
// so only the folder needs correcting. So is a name in a folder of devices (/dev), and a path or a
// name longer than the system takes (the message gives its length). The dialog is Qt's own, never
// the platform's, since a platform's dialog has closed before its answer could be refused. It opens
// wide enough for the folder's columns.
#include <QFileDialog>

namespace qwerl {

class Dialogs;
struct SaveFileRequest;

class SaveFileDialog final : public QFileDialog {
    Q_OBJECT
public:
    // The refusal is shown through `dialogs`.
    SaveFileDialog(Dialogs& dialogs, const SaveFileRequest& request, QWidget* parent = nullptr);

    void accept() override;

private:
    // Widens the folder's columns to their entries, and the dialog with them (within the screen),
    // once the folder has been read.
    void fitColumns();

    Dialogs& m_dialogs;
};

} // namespace qwerl
