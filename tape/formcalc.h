#pragma once

// The tape calculator's window: the keypad, the display and the memory and Num Lock indicators on
// the left, the paper tape on the right, and the File, Edit and View menus. It maps clicks, keys
// and menu commands to the engine and redraws from the engine's state; the engine holds the
// calculation and the tape, the settings file the user's choices. The constructor is the load
// sequence; closing the window (Exit, the window manager, the end of the session) writes the
// window positions.
#include "common/ui/dialogs.h"
#include "tape/pasteslicer.h"
#include "tape/tapekeep.h"
#include "tape/tapeengine.h"
#include "tape/tapesettings.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;

namespace qwerl {

class Dialogs;
class FormOptions;
class TapeModel;
struct TapeKeys;
class TapeSettingsStore;

class FormCalc : public QMainWindow {
    Q_OBJECT
public:
    FormCalc(Dialogs& dialogs, TapeSettingsStore& settings, QWidget* parent = nullptr);
    // A kept tape that changed since it was last written is written now, however the window goes.
    ~FormCalc() override;

    // Menu indexes as the menus list them; the separators keep their places. The program's own
    // commands come after the classic ones, behind a separator.
    enum FileItem { FILE_NEW = 0, FILE_SAVE = 1, FILE_SAVE_AS = 2, FILE_EXIT = 4, FILE_PRINT = 6 };
    enum EditItem {
        EDIT_COPY = 0,
        EDIT_PASTE = 1,
        EDIT_COPY_RESULT = 2,
        EDIT_PASTE_OPTIONS = 4,
        EDIT_UNDO = 6,
        EDIT_REDO = 7,
        EDIT_CORRECT_ENTRY = 8,
        EDIT_COPY_VALUE = 10
    };
    enum ViewItem {
        VIEW_TAPE_VISIBLE = 0,
        VIEW_TAPE_FONT = 1,
        VIEW_FLOATING = 3,
        VIEW_FIXED2 = 4,
        VIEW_FIXED4 = 5,
        VIEW_KEEP_TAPE = 7
    };

    void mnu_File_Click(int index);
    void mnu_Edit_Click(int index);
    void mnu_View_Click(int index);
    void TCButton_Click(TapeKey key);

    // The keypad button shown pressed because of a keyboard key or a paste, if any.
    std::optional<TapeKey> PressedButton() const { return m_pressedButton; }

    const TapeEngine& engine() const { return m_engine; }
    QString TapeFileName() const { return m_tapeFileName; }
    int TapeLength() const { return m_engine.tape().TapeLength(); }
    int PasteAddWhere() const { return m_pasteAddWhere; }
    int PasteAddWhat() const { return m_pasteAddWhat; }
    FormOptions* optionsDialog() const { return m_formOptions; }

    // A paste longer than one slice goes on from the event loop behind a progress dialog.
    bool isPasting() const { return m_paste != nullptr; }
    // Stops a paste under way as its Cancel does: what was typed stays. Nothing when none runs.
    void cancelPaste();

protected:
    // Sees the tape take the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Keyboard presses keep their button drawn down this long.
    static constexpr int PressedLookMs = 300;

    void buildControls();
    void buildMenus();
    void Form_Load();
    void applyTapeVisibility(bool visible);
    void setTapeFont(const QFont& font);
    void layoutTape();
    // The tape taking the focus from the keyboard, or for the first time, makes the last printed
    // row its current row, selected and in view (on a tape with nothing printed, the newest row).
    void tapeFocusedBy(Qt::FocusReason reason);

    // The key preview (every key of the window, before the focused control); true when the key
    // is taken. previewKey is its step for a key press.
    bool previewKeyEvent(QWidget& receiver, QKeyEvent& key);
    bool previewKey(QWidget& receiver, QKeyEvent& key);
    // The menu command whose shortcut the key is (New tape, Print Tape, Copy, Paste, Copy Result,
    // Copy Value), if any.
    QAction* menuShortcutFor(const QKeyEvent& key) const;
    // A menu closed with Esc leaves the menu bar walked from the keyboard, holding the focus; once
    // no menu is open the keys are the calculator's again, and the focus goes back where it was.
    void watchMenu(QMenu* menu);
    void leaveMenuBar();
    // The key preview's two steps. Each first releases the button shown pressed; a key that
    // reaches a keypad button shows it pressed for a moment. Form_KeyDown returns whether the
    // focused control must not see the key.
    bool Form_KeyDown(const TapeKeys& key);
    void Form_KeyPress(int keyAscii);
    void Timer1_Timer();
    // Beeps and shows the button pressed as the outcome asks, then redraws.
    void actOn(TapeOutcome outcome);
    void refresh();
    // Undo, Redo and Correct Entry... are enabled when the engine has something for them.
    void refreshEditItems();

    void undo();
    void redo();
    // The row the user last clicked or walked to on the tape; -1 for none.
    int currentTapeRow() const;
    // The correction dialog for an entry row; nothing for any other row.
    void correctEntry(int row);
    void showPressedButton(TapeKey key);
    void releasePressedButton();

    void newTape();
    void saveTape();
    void saveTapeAs();
    bool SaveTapeFile(const QString& path);
    void printTape();
    std::string selectedTapeText() const;
    void copyTape();
    void pasteIntoCalculator();
    void typePasteSlice();
    void endPaste();
    void copyResult();
    void copyValue();
    void pasteOptions();
    void chooseTapeFont();
    void chooseNumberFormat(int mode);

    // View > Keep Tape. While it is on, every change of the tape or the calculator is written to
    // the kept file: a change after a quiet second at once, later ones at the end of that second,
    // and whatever is still unwritten when the window closes or goes.
    void restoreKeptTape();
    void keepTape(bool keep);
    void tapeChanged();
    void writeKeptTape();
    void writeKeptTapeIfDue();
    void refreshNumLock();

    Dialogs& m_dialogs;
    TapeSettingsStore& m_settings;
    // Where the windows were placed at load, in twips: written back as they were while unmoved.
    ScreenPosition m_placedMain;
    ScreenPosition m_placedOptions;
    TapeEngine m_engine;
    QString m_tapeFileName;
    int m_pasteAddWhere = 0;
    int m_pasteAddWhat = 0;
    // The clipboard's bytes, read once; the slicer types them while it lives.
    QByteArray m_pasteText;
    std::unique_ptr<PasteSlicer> m_paste;
    std::unique_ptr<Progress> m_pasteProgress;
    QTimer* m_pasteTimer = nullptr;

    QWidget* m_client = nullptr;
    QFrame* m_buttonPanel = nullptr;
    QLabel* m_panelResult = nullptr;
    std::array<QPushButton*, KeyCount> m_tcButton{};
    QLabel* m_pictureMem = nullptr;
    QLabel* m_numLockState = nullptr;
    QFrame* m_tapePanel = nullptr;
    QTableView* m_gridTape = nullptr;
    TapeModel* m_tapeModel = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_numLockTimer = nullptr;
    // The kept tape's file, resolved when the window loads; its timer spaces the writes, and the
    // writer writes what still waits when the window goes.
    std::optional<KeptTapeWriter> m_keptTape;
    bool m_keepTape = false;
    bool m_keptTapeDue = false;
    QTimer* m_keepTimer = nullptr;
    FormOptions* m_formOptions = nullptr;

    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuEdit = nullptr;
    QMenu* m_mnuView = nullptr;
    std::array<QAction*, 7> m_fileItems{};
    std::array<QAction*, 11> m_editItems{};
    std::array<QAction*, 8> m_viewItems{};
    QActionGroup* m_formatGroup = nullptr;

    // The tape's counters (rows printed, rows dropped, fresh starts) when the grid last scrolled.
    std::array<std::uint64_t, 3> m_tapeAtScroll{};
    bool m_scrollDue = true;
    std::optional<TapeKey> m_pressedButton;
    QPointer<QWidget> m_focusBeforeMenu;
    bool m_menuClosed = false;
    std::array<bool, KeyCount> m_shownHighlight{};
};

} // namespace qwerl
