#pragma once

// The launcher "Qwerl Demo": the start window of the suite. Its constructor is the window's load
// sequence (it centres the launcher); its controls are made when it is first shown, and the about
// box is made and shown behind it once it has been painted. Its buttons open the calculators and
// end the program; its text box explains the last choice and takes part in the suite's
// right-button drag and drop.
#include "tape/tapesettingsstore.h"

#include <QPointer>
#include <QWidget>

class About;
class Calculator;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qwerl {
class Calcrpn;
class Dialogs;
class FormCalc;
}

class Qwerl1 final : public QWidget {
    Q_OBJECT
public:
    explicit Qwerl1(qwerl::Dialogs& dialogs, QWidget* parent = nullptr);
    ~Qwerl1() override;

    // Shows the launcher active, in front of the program's other windows.
    void showActive();
    // The about box, modal over `over`, as the drag-and-drop calculator's menu asks for it.
    void showAboutModally(QWidget* over);

    // Closes every open calculator window the way its own exit does, running its close sequence
    // (the end of the desktop session does this; "Done" does not).
    void closeCalculators();

    // A value dropped on Text1 replaces its selection, or goes in at the insertion point.
    void Text1_DragDrop(const QString& value);

    // The first show makes the controls, once the window itself is on the screen.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    // The close box ends the program just as "Done" does.
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // The start-up about box, behind the launcher and without the focus.
    void showAboutBehind();
    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();

    qwerl::Dialogs& m_dialogs;
    // The tape calculator's settings file, its place resolved once, when the launcher is made.
    qwerl::TapeSettingsStore m_settings{qwerl::SettingsFilePath()};
    // Shown before the window manager framed it: centre again on the frame once it is known.
    bool m_centreWhenFramed = false;
    // The start-up about box: made and shown after the launcher's first paint, unless a modal one
    // has taken its place by then.
    bool m_aboutPending = true;
    QPointer<About> m_about;
    // The calculators delete themselves when their own exit command closes them.
    QPointer<qwerl::FormCalc> m_formCalc;
    QPointer<qwerl::Calcrpn> m_calcrpn;
    QPointer<Calculator> m_calculator;

    QGroupBox* m_demo = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command2 = nullptr;
    QLabel* m_picture1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QLabel* m_label1 = nullptr;
};
