#pragma once

// The tape calculator's options dialog "Rollsum Options": the two paste options and the tape
// length. The dialog only collects the user's choices and tells its caller which button closed
// it; the caller fills it before each modal show, reads it back after OK, clamps the length with
// TapeLengthFromText, saves the settings and trims the tape. Hiding (OK, Cancel, Enter, Esc or the
// window manager's close box, which counts as Cancel) keeps the controls' values and the position,
// so one instance lives as long as the tape window.
#include "common/numbertext.h"
#include "tape/tapelimits.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cmath>
#include <string_view>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qwerl {

// The tape length that the text of TextTapeLen stands for: its leading number (0 when there is
// none), rounded to an integer, held in 40..1000. A number too large for a double still gives
// 1000.
inline int TapeLengthFromText(std::string_view text)
{
    const double value = std::nearbyint(LeadingNumber(text));
    if (!(value >= TapeLengthMin))
        return TapeLengthMin;
    if (value > TapeLengthMax)
        return TapeLengthMax;
    return static_cast<int>(value);
}

class FormOptions : public QDialog {
    Q_OBJECT
public:
    // OptionWhere: no additions, after each number, after each line.
    static constexpr int WhereCount = 3;
    // OptionWhat: "+", "-", "*", "/".
    static constexpr int WhatCount = 4;

    explicit FormOptions(QWidget* parent = nullptr);

    // Fills the dialog before a show: selects OptionWhere(pasteAddWhere) and
    // OptionWhat(pasteAddWhat), clearing the other members of each group (an index out of range
    // selects the first member), and puts the decimal text of tapeLength in the box.
    void Fill(int pasteAddWhere, int pasteAddWhat, int tapeLength);

    // The three controls one by one, for callers that fill or read them separately.
    void setPasteAddWhere(int index);
    void setPasteAddWhat(int index);
    void setTapeLengthText(const QString& text);

    // Read back after OK: the indexes of the selected option buttons and the box's text.
    int pasteAddWhere() const;
    int pasteAddWhat() const;
    QString tapeLengthText() const;
    // The box's text as a tape length, already held in 40..1000.
    int TapeLength() const;

    // 1 after OK, 0 after Cancel (and before the first show).
    int DialogResult() const { return m_dialogResult; }

    // Cancel in every form: Esc, the Cancel button, the window manager's close box.
    void reject() override;

private:
    void ButtonOk_Click();
    void ButtonCancel_Click();

    int m_dialogResult = 0;
    QFrame* m_optionPanel = nullptr;
    QGroupBox* m_framePaste = nullptr;
    QGroupBox* m_frameWhere = nullptr;
    QGroupBox* m_frameWhat = nullptr;
    QGroupBox* m_frameTapeLen = nullptr;
    std::array<QRadioButton*, WhereCount> m_optionWhere{};
    std::array<QRadioButton*, WhatCount> m_optionWhat{};
    QButtonGroup* m_whereGroup = nullptr;
    QButtonGroup* m_whatGroup = nullptr;
    QLineEdit* m_textTapeLen = nullptr;
    QLabel* m_labelTapeLen = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

} // namespace qwerl
