#pragma once

// The launcher "Qwerl Demo": the start window of the suite. Its constructor is the window's load
// sequence (it centres the launcher); its controls are made when it is first shown. Its buttons say
// which calculator the user asked for, or that the program is to end; its text box explains the
// last choice and takes part in the suite's right-button drag and drop.
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace qwerl {

class LimitedTextEdit;

// A calculator the launcher offers.
enum class CalculatorChoice { Tape, Rpn, Drag };

class Qwerl1 final : public QWidget {
    Q_OBJECT
public:
    explicit Qwerl1(QWidget* parent = nullptr);

    // Shows the launcher active, in front of the program's other windows.
    void showActive();

    // What the calculator's button does: asks for the calculator and explains the choice in Text1.
    // The controls are there once the launcher has been shown.
    void choose(CalculatorChoice calculator);

    // A value dropped on Text1 replaces its selection, or goes in at the insertion point; one that
    // would make the text too long is refused with a beep.
    void Text1_DragDrop(const QString& value);

    // The first show makes the controls, once the window itself is on the screen.
    void setVisible(bool visible) override;

signals:
    // "Tape", "Rpn" and "Drag n Drop": show that calculator by the launcher.
    void tapeRequested();
    void rpnRequested();
    void dragRequested();
    // "Done" and the close box: end the program at once.
    void doneRequested();
    // The first show has put the window on the screen and its controls are about to be made: the
    // first text they lay out needs the font database.
    void aboutToCreateControls();
    // Once, when the first expose has been painted and the updates that came with it are done.
    void firstPainted();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();

    // Shown before the window manager framed it: centre again on the frame once it is known.
    bool m_centreWhenFramed = false;

    QGroupBox* m_demo = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command2 = nullptr;
    QLabel* m_picture1 = nullptr;
    QPushButton* m_command1 = nullptr;
    LimitedTextEdit* m_text1 = nullptr;
    QLabel* m_label1 = nullptr;
};

} // namespace qwerl
