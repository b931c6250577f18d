#pragma once

// Every modal thing a window shows goes through this interface. The program passes QtDialogs,
// which shows the real Qt dialogs; tests pass scripted answers, so no test ever blocks on a dialog.
#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QFont;
class QWidget;

namespace qwerl {

// What a message box says about its message: the icon it shows.
enum class MessageKind { Information, Warning, Critical };

struct SaveFileRequest {
    QString title;         // "Save Tape As"
    QString proposedPath;  // file name, or a full path, shown in the name field
    QStringList filters;   // Qt filter strings, "Tape Files (*.tap)", ...
    QString defaultSuffix; // added when the typed name has none ("TAP")
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with one OK button.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text,
                             MessageKind kind) = 0;
    // An input prompt; "" when cancelled.
    virtual QString askText(QWidget* parent, const QString& title, const QString& prompt) = 0;
    // The tape's font dialog (Latin faces, bold, italic, FontSizeMin to FontSizeMax points);
    // nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    // The Save As dialog (it asks before replacing a file and refuses a name whose folder does not
    // exist); nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent,
                                                  const SaveFileRequest& request) = 0;
    // Runs one of the program's own dialogs modally and returns its result code (QDialog::exec()).
    virtual int runModal(QDialog* dialog) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void showMessage(QWidget* parent, const QString& title, const QString& text,
                     MessageKind kind) override;
    QString askText(QWidget* parent, const QString& title, const QString& prompt) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const SaveFileRequest& request) override;
    int runModal(QDialog* dialog) override;
};

} // namespace qwerl
