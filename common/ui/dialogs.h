#pragma once

// Every modal thing a window shows goes through this interface. The program passes QtDialogs,
// which shows the real Qt dialogs; tests pass scripted answers, so no test ever blocks on a dialog.
#include <QFont>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrinter;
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

struct FontRequest {
    QFont initial; // face, size, bold and italic selected when the dialog opens
    int minPoints; // the sizes OK takes, in points
    int maxPoints;
};

// A number to change: the dialog shows `text` and takes a new one. OK is refused, with the reason
// on one line inside the dialog, while `problem` gives one for the text typed.
struct NumberRequest {
    QString title;
    QString prompt;
    QString text;
    std::function<QString(const QString&)> problem; // "" for a text OK takes
};

// A long piece of work under way, shown with a Cancel button. From its start until it is destroyed
// no key, click or menu reaches any window but its own, as if it were already shown, save what is
// kept within reach (KeepReachableDuringProgress). It appears within half a second of the work's
// start, so that short work shows nothing.
class Progress {
public:
    virtual ~Progress() = default;
    // How far the work has come, 0 to the maximum it was started with.
    virtual void setValue(int value) = 0;
    // Whether the user cancelled (Cancel, Esc or its close box).
    virtual bool wasCanceled() const = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with one OK button.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text,
                             MessageKind kind) = 0;
    // An input prompt; "" when cancelled.
    virtual QString askText(QWidget* parent, const QString& title, const QString& prompt) = 0;
    // The number dialog; the number OK took, nothing when cancelled.
    virtual std::optional<QString> askNumber(QWidget* parent, const NumberRequest& request) = 0;
    // The font dialog (Latin faces, bold, italic, the request's sizes); nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const FontRequest& request) = 0;
    // The Save As dialog (it asks before replacing a file and refuses a name whose folder does not
    // exist); nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent,
                                                  const SaveFileRequest& request) = 0;
    // The print dialog for `printer`, which comes set up (document name, page margins); on OK the
    // printer is as the user chose it (a printer, or a PDF file) and true is returned. False when
    // cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // Runs one of the program's own dialogs modally and returns its result code (QDialog::exec()).
    virtual int runModal(QDialog* dialog) = 0;
    // Progress for work that goes on from the event loop, begun at `began`; it closes when
    // destroyed.
    virtual std::unique_ptr<Progress>
    startProgress(QWidget* parent, const QString& title, const QString& label, int maximum,
                  std::chrono::steady_clock::time_point began) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void showMessage(QWidget* parent, const QString& title, const QString& text,
                     MessageKind kind) override;
    QString askText(QWidget* parent, const QString& title, const QString& prompt) override;
    std::optional<QString> askNumber(QWidget* parent, const NumberRequest& request) override;
    std::optional<QFont> chooseFont(QWidget* parent, const FontRequest& request) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const SaveFileRequest& request) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    int runModal(QDialog* dialog) override;
    std::unique_ptr<Progress> startProgress(QWidget* parent, const QString& title,
                                            const QString& label, int maximum,
                                            std::chrono::steady_clock::time_point began) override;
};

// Keeps `widget` and the controls inside it within the user's reach while a Progress runs: the
// launcher's "Done", which ends the program and the work with it.
void KeepReachableDuringProgress(QWidget* widget);

} // namespace qwerl
