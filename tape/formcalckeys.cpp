// The tape window's keyboard: the key preview that sees every key of the window before the
// focused control does, its two steps, the menu shortcuts, and the pressed look of a keypad button.
#include "tape/formcalc.h"

#include "tape/tapekeys.h"
#include "tape/tapemodel.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace qwerl {

bool FormCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == m_gridTape)
        tapeFocusedBy(static_cast<QFocusEvent*>(event)->reason());
    return QMainWindow::eventFilter(watched, event);
}

bool FormCalc::previewKeyEvent(QWidget& receiver, QKeyEvent& key)
{
    if (key.type() == QEvent::ShortcutOverride) {
        // Our menu shortcuts win over any control's own use of the key (the grid's Ctrl+C).
        if (!menuShortcutFor(key))
            return false;
        key.ignore();
        return true;
    }
    // Only its own key is worth asking the keyboard about at once; the poll and the activation
    // catch Num Lock toggled anywhere else.
    if (key.key() == Qt::Key_NumLock)
        refreshNumLock();
    if (key.type() == QEvent::KeyRelease)
        return false;
    return previewKey(receiver, key);
}

QAction* FormCalc::menuShortcutFor(const QKeyEvent& key) const
{
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key())));
    for (QAction* action :
         {m_fileItems[FILE_NEW], m_fileItems[FILE_PRINT], m_editItems[EDIT_COPY],
          m_editItems[EDIT_PASTE], m_editItems[EDIT_COPY_RESULT], m_editItems[EDIT_UNDO],
          m_editItems[EDIT_REDO], m_editItems[EDIT_CORRECT_ENTRY], m_editItems[EDIT_COPY_VALUE]}) {
        if (action->shortcuts().contains(pressed))
            return action;
    }
    return nullptr;
}

void FormCalc::watchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_menuClosed = false;
        QWidget* focus = focusWidget();
        if (focus && focus != menuBar())
            m_focusBeforeMenu = focus;
    });
    // Esc puts the menu bar into its keyboard mode only after the menu has gone.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuClosed = true;
        QTimer::singleShot(0, this, [this] { leaveMenuBar(); });
    });
}

void FormCalc::leaveMenuBar()
{
    // Another menu open (the arrow keys walk from one to the next) keeps the menu bar as it is.
    if (!m_menuClosed || QApplication::activePopupWidget())
        return;
    m_menuClosed = false;
    QMenuBar* bar = menuBar();
    if (!bar->hasFocus() && !bar->activeAction())
        return;
    // Losing the focus ends the menu bar's keyboard mode and its highlight.
    QWidget* back = m_focusBeforeMenu ? m_focusBeforeMenu.data() : m_gridTape;
    back->setFocus(Qt::OtherFocusReason);
    if (bar->activeAction())
        bar->setActiveAction(nullptr);
}

void FormCalc::tapeFocusedBy(Qt::FocusReason reason)
{
    const bool keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (!keyboard && m_gridTape->currentIndex().isValid())
        return;
    const int printed = m_engine.tape().lastPrintedRow();
    const QModelIndex row =
        m_tapeModel->index(printed >= 0 ? printed : m_tapeModel->rowCount() - 1, 0);
    // Up and Shift+Up go on from this row; a selection of one row still copies the whole tape.
    QItemSelectionModel::SelectionFlags mark = QItemSelectionModel::Clear;
    if (printed >= 0)
        mark = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_gridTape->selectionModel()->setCurrentIndex(row, mark);
    m_gridTape->scrollTo(row);
}

bool FormCalc::previewKey(QWidget& receiver, QKeyEvent& key)
{
    // The menu bar keeps the keys while the user walks it from the keyboard, unless a menu has
    // just been closed: then the key comes before the menu bar has been left. Left that way, it
    // can still hold the focus (a dialog opened from it gives the focus back to it): the keys are
    // the calculator's again.
    bool leftMenuBar = false;
    if (auto* bar = qobject_cast<QMenuBar*>(&receiver); bar && bar->activeAction()) {
        if (!m_menuClosed || QApplication::activePopupWidget())
            return false;
        leaveMenuBar();
        leftMenuBar = true;
    }
    if (QAction* command = menuShortcutFor(key)) {
        command->trigger();
        return true;
    }

    // Enter and Space never reach the focused control (Space would click a focused button).
    const TapeKeys keys = TapeKeys::Of(key);
    const bool swallow = Form_KeyDown(keys);
    if (keys.character >= 0)
        Form_KeyPress(keys.character);

    if (&receiver == m_gridTape) {
        const QModelIndex current = m_gridTape->currentIndex();
        if (current.isValid() && current.column() != 0)
            m_gridTape->selectionModel()->setCurrentIndex(current.siblingAtColumn(0),
                                                          QItemSelectionModel::NoUpdate);
        // The Right arrow would move along a row, and a typed character would start the view's
        // item search, which jumps to the oldest row beginning with it: paper has neither.
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        if (key.key() == Qt::Key_Right || (keys.character >= 0 && !tab))
            return true;
    }
    // Other keys go on to the focused control as well, as with any key preview; the menu bar that
    // was just left gets none.
    return swallow || leftMenuBar;
}

bool FormCalc::Form_KeyDown(const TapeKeys& key)
{
    releasePressedButton();
    if (key.keyDownButton)
        actOn(m_engine.TypeKey(key.keyDownButton));
    return key.swallowed;
}

void FormCalc::Form_KeyPress(int keyAscii)
{
    releasePressedButton();
    if (const std::optional<TapeKey> button = KeyForCharacter(keyAscii))
        actOn(m_engine.TypeKey(button));
}

void FormCalc::Timer1_Timer()
{
    releasePressedButton();
    m_timer1->stop();
}

void FormCalc::TCButton_Click(TapeKey key) { actOn(m_engine.DispatchKey(key)); }

void FormCalc::actOn(TapeOutcome outcome)
{
    if (outcome.beeped)
        QApplication::beep();
    if (outcome.pressedButton)
        showPressedButton(*outcome.pressedButton);
    refresh();
}

void FormCalc::showPressedButton(TapeKey key)
{
    releasePressedButton();
    m_pressedButton = key;
    QPushButton* button = m_tcButton[KeyIndex(key)];
    button->setDown(true);
    button->setFocus(Qt::OtherFocusReason);
    m_timer1->start(PressedLookMs);
}

void FormCalc::releasePressedButton()
{
    if (m_pressedButton)
        m_tcButton[KeyIndex(*m_pressedButton)]->setDown(false);
    m_pressedButton.reset();
}

} // namespace qwerl
