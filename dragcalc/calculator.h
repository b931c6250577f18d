#pragma once

// The window "Drag and Drop Calculator": the face of DragEngine. A keypad, a one-line display, a
// memory list, a trace list that can be switched on, the "Math" functions and the clipboard
// buttons. Values travel with the right mouse button between the display, the memory list and the
// launcher's text box. The window stays above all other windows. Its constructor is the window's
// load sequence; "&Exit" closes and deletes it, and with it the calculation, memory and trace.
#include "dragcalc/dragengine.h"

#include <QMainWindow>

class QLabel;
class QListWidget;
class QPushButton;

namespace qwerl {

class Dialogs;

class Calculator final : public QMainWindow {
    Q_OBJECT
public:
    explicit Calculator(qwerl::Dialogs& dialogs, QWidget* parent = nullptr);
    ~Calculator() override;

    // What a value dropped on the display or on the memory list does; the drop targets call these.
    void Readout_DragDrop(const QString& value);
    void List1_DragDrop(const QString& value);

signals:
    // Menu "About": the program shows the about box modally over this window.
    void aboutRequested();

private:
    // The load sequence's steps: the controls in the client area (display, keypad, lists, "Math"),
    // the menu, and the right-button drags and drops of the display and the memory list.
    void buildControls();
    void buildMenu();
    void wireDragAndDrop();
    // "&Exit", button or menu: closes and deletes the window.
    void byby_Click();
    // "&Trace": switches the trace and shows or hides the trace list.
    void Command1_Click();
    // "&Note": asks for the note, then gives the answer to the engine.
    void Command2_Click();
    // "&Copy" puts the display on the clipboard; "&Paste" gives the engine the clipboard's text.
    void cop_Click();
    void past_Click();
    // Beeps or shows the outcome's message.
    void actOn(const qwerl::DragOutcome& outcome);
    // After every engine call: act on its outcome, then show the engine's state, so a message box
    // stands in front of what the window showed before the call.
    void afterKey(const qwerl::DragOutcome& outcome);

    qwerl::Dialogs& m_dialogs;
    qwerl::DragEngine m_engine;

    QLabel* m_readout = nullptr;
    QListWidget* m_list1 = nullptr;
    QListWidget* m_list2 = nullptr;
    QPushButton* m_command2 = nullptr;
};

} // namespace qwerl
