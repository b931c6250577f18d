#pragma once

// The RPN calculator window: a readout, a keypad of buttons and picture buttons, the "Fix 4"
// switch and a one-item menu bar. The constructor is the window's load sequence. Every click and
// accepted keystroke becomes one key code for the engine; afterwards the window redraws the
// readout from the engine and parks the keyboard focus on Enter.
//
// The window previews every key of its controls: a key going down is consumed, characters are
// filtered to the calculator's keys, and Enter, Page Up and Page Down act when released, once per
// press this window saw. So one Enter keystroke performs Enter exactly once, and the Enter or
// Space that closes a message box does nothing here.
#include "rpn/rpnengine.h"

#include <QMainWindow>
#include <QSet>

#include <string>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace qwerl {

class Dialogs;

class Calcrpn final : public QMainWindow {
    Q_OBJECT
public:
    explicit Calcrpn(Dialogs& dialogs, QWidget* parent = nullptr);

    const RpnEngine& engine() const { return m_engine; }
    // "" for the general form, or the fixed four-decimal pattern while "Fix 4" is ticked.
    const std::string& ReadoutFormat() const { return m_readoutFormat; }

signals:
    // Escape: the program is to end at once, as the launcher's "Done" ends it.
    void endRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The key preview: true when the key is taken.
    bool previewKey(const QKeyEvent& key);
    void PressKey(RpnKey key);
    void UpdateReadout();
    void FixDec_Click();
    void Form_KeyPress(const QKeyEvent& event);
    void Form_KeyUp(const QKeyEvent& event);

    Dialogs& m_dialogs;
    RpnEngine m_engine;
    std::string m_readoutFormat;
    // Keys whose press this window saw and whose release has not come yet.
    QSet<int> m_keysDown;

    QLabel* m_readout = nullptr;
    QCheckBox* m_fixDec = nullptr;
    QPushButton* m_enter = nullptr;
    QPushButton* m_lastX = nullptr;
};

} // namespace qwerl
