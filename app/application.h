#pragma once

// The program: it owns the dialogs seam, the tape's settings store, the launcher and the three calculator windows, and does
// what the launcher asks for. A calculator window is made (loaded) when it is first opened, placed
// from the launcher's position, and unloaded by its own exit command. The about box is shown at
// start-up behind the launcher, once the launcher has been painted. "Done" ends the program at
// once; the end of the desktop session and a termination signal close the calculators properly.
#include <QObject>
#include <QPointer>

#include <memory>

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

class Application final : public QObject {
    Q_OBJECT
public:
    // Makes the launcher (its load centres it); nothing is shown yet.
    explicit Application(std::unique_ptr<Dialogs> dialogs, QObject* parent = nullptr);
    ~Application() override;

    // Shows the launcher active, in front of the program's other windows.
    void start();

    Qwerl1& launcher() const { return *m_launcher; }

    // Closes every open calculator window the way its own exit does, running its close sequence
    // (the end of the desktop session and a termination signal do this; "Done" does not).
    void closeCalculators();

    // The about box, modal over `over`, as the drag-and-drop calculator's menu asks for it.
    void showAboutModally(QWidget* over);

private:
    // A paste under way stops as its Cancel would, before the program ends or closes its windows.
    void cancelPaste();
    // The start-up about box, behind the launcher and without the focus.
    void showAboutBehind();
    void openTape();
    void openRpn();
    void openDrag();

    std::unique_ptr<Dialogs> m_dialogs;
    // The settings file's path is resolved once, when the program starts.
    std::unique_ptr<TapeSettingsStore> m_settings;
    std::unique_ptr<TerminationWatcher> m_termination;
    std::unique_ptr<Qwerl1> m_launcher;
    // The start-up about box: made and shown after the launcher's first paint, unless a modal one
    // has taken its place by then.
    bool m_aboutPending = true;
    QPointer<About> m_about;
    // The calculators delete themselves when their own exit command closes them.
    QPointer<FormCalc> m_formCalc;
    QPointer<Calcrpn> m_calcrpn;
    QPointer<Calculator> m_calculator;
};

} // namespace qwerl
