#pragma once

// The program: it owns the dialogs seam, the tape's settings store, the launcher and the three
// calculator windows, and does what the launcher asks for. A calculator window is made (loaded)
// when it is first opened, placed from the launcher's position, and unloaded by its own exit
// command. The about box is shown at start-up behind the launcher, once the launcher has been
// painted. "Done" ends the program at once; the end of the desktop session and a termination signal
// close the calculators properly. Qt's own settings (the file dialog's) go to a private folder that
// is removed at the end, so the program writes nothing into the user's configuration beside its
// settings file. Modal dialogs, whoever shows them, stay reachable: above the drag-and-drop
// calculator while it is open, and never minimised away from their owner.
#include "common/ui/ownedwindow.h"

#include <QObject>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

class QWidget;

namespace qwerl {

class About;
class Calcrpn;
class Calculator;
class Dialogs;
class FormCalc;
class Qwerl1;
class TapeSettingsStore;
class TerminationWatcher;

// launcher/qwerl1.h: a calculator the launcher offers.
enum class CalculatorChoice;

class Application final : public QObject {
    Q_OBJECT
public:
    // Makes the launcher (its load centres it); nothing is shown yet.
    explicit Application(std::unique_ptr<Dialogs> dialogs, QObject* parent = nullptr);
    ~Application() override;

    // Shows the launcher active, in front of the program's other windows; then, once the about box
    // is shown and the launcher framed, opens each calculator in `calculators` as its launcher
    // button does.
    void start(std::vector<CalculatorChoice> calculators = {});

    Qwerl1& launcher() const { return *m_launcher; }

    // Closes every open calculator window the way its own exit does, running its close sequence
    // (the end of the desktop session and a termination signal do this; "Done" does not).
    void closeCalculators();

    // The about box, modal over `over`, as the drag-and-drop calculator's menu asks for it.
    void showAboutModally(QWidget* over);

protected:
    // Watches every window of the program for modal dialogs being shown and minimised, and the
    // launcher's moves while calculators asked for at start wait for it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A modal dialog about to be mapped stays above every window while the drag-and-drop
    // calculator, which stays above every window itself, is open.
    void keepAboveCalculator(QWidget* dialog) const;
    // A window manager may minimise a modal dialog, and its owner with it; the dialog then blocks
    // every key with no way back. The dialog and its owners are shown again at once instead.
    void showModalWithOwners();

    // A paste under way stops as its Cancel would, before the program ends or closes its windows.
    void cancelPaste();
    // "Done", the launcher's close box and the RPN calculator's Escape: every window disappears at
    // once, no window's close handler runs (so nothing is written on the way out), and the event
    // loop ends.
    void endProgram();
    // The start-up about box, behind the launcher and without the focus.
    void showAboutBehind();
    // The calculators asked for at start, once the launcher is where they are placed from.
    void openWhenFramed();
    void launcherSettled();
    void openRequested();
    void openTape();
    void openRpn();
    void openDrag();

    // First, so it is removed after every dialog that could still write there.
    QTemporaryDir m_qtSettings;
    std::unique_ptr<Dialogs> m_dialogs;
    // The settings file's path is resolved once, when the program starts.
    std::unique_ptr<TapeSettingsStore> m_settings;
    std::unique_ptr<TerminationWatcher> m_termination;
    std::unique_ptr<Qwerl1> m_launcher;
    // The start-up about box: made and shown after the launcher's first paint, unless a modal one
    // has taken its place by then.
    bool m_aboutPending = true;
    bool m_modalShowPending = false;
    OwnedWindow<About> m_about;
    std::vector<CalculatorChoice> m_requested;
    QTimer m_settle;
    QElapsedTimer m_frameWait;
    // The calculators delete themselves when their own exit command closes them.
    OwnedWindow<FormCalc> m_formCalc;
    OwnedWindow<Calcrpn> m_calcrpn;
    OwnedWindow<Calculator> m_calculator;
};

} // namespace qwerl
