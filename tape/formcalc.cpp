/*
 * Builds and runs the main window of a tape calculator: a keypad half on the left and a paper tape
 * grid on the right. The constructor builds controls, then menus, then applies the stored
 * settings, measures the tape font and fills the window. Menu items reach numbered handlers, which
 * pass them on to the methods that do the work. Calculator state lives in m_engine; code that
 * changes it then calls refresh(), which copies the display, key highlights, memory mark and tape
 * back into the widgets. Positions and settings are kept in twips and turned into pixels where Qt
 * needs them.
 */
#include "tape/formcalc.h"

#include "common/ui/controlrow.h"
#include "common/ui/dialogs.h"
#include "common/ui/fixedcolours.h"
#include "common/ui/framegeometry.h"
#include "common/ui/geometry.h"
#include "common/ui/keypreview.h"
#include "common/ui/legacyfont.h"
#include "tape/formoptions.h"
#include "tape/keyboardstate.h"
#include "tape/tapedelegate.h"
#include "tape/tapekeypad.h"
#include "tape/tapelayout.h"
#include "tape/tapemodel.h"
#include "tape/tapesettingsstore.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qwerl {

namespace {

// The client area below the menu bar: the keypad half alone, or both halves.
constexpr int ClientHeight = 3345;
// Places are left, top, width and height in twips, relative to the parent. This width is also the
// whole client width when the tape is out of sight.
constexpr ControlRow ButtonPanel{"ButtonPanel", "", {0, 0, 3405, 3345}};
// Its text is its accessible name, so a screen reader reads the number itself.
constexpr ControlRow PanelResult{"PanelResult",
                                 "",
                                 {120, 120, 3165, 495},
                                 FaceFont("MS Sans Serif", 12, true)};
// Its font is the tape's, set with the tape font.
constexpr ControlRow PictureMem{
    "PictureMem", "", {120, 1290, 480, 480}, WindowFont, "Memory in use"};
constexpr ControlRow NumLockState{
    "NumLockState", "", {1740, 2790, 420, 420}, FaceFont("MS Sans Serif", 6.75, true), "Num Lock"};
// Starts at 3405, exactly where ButtonPanel ends, so a window narrowed to the keypad's width cuts
// this panel off completely. Both halves together are 3405 + 4215 = 7620 twips wide. Moving or
// widening one panel means adjusting the other.
constexpr ControlRow TapePanel{"TapePanel", "", {3405, 0, 4215, 3345}};
// The place inside TapePanel. Its width and height are also the limits layoutTape() works from;
// the height the grid finally gets comes from there.
constexpr ControlRow GridTape{"GridTape", "", {75, 90, 4050, 3165}, WindowFont, "Paper tape"};
// The mark cells the engine prints; the widest of them decides whether the mark column must grow.
constexpr const char* TapeMarkCells[] = {" +", " -", " *",  " /",  " ^",
                                         " =", " T", " SQ", " %=", " 1/"};
// The place the window takes before the settings are read; Form_Load() moves it again once the
// stored position is known.
constexpr int DesignLeft = 1170;
constexpr int DesignTop = 3270;

// Num Lock can change while another window has the keyboard; a slow look keeps the indicator true.
constexpr int NumLockPollMs = 1000;

// A 3-D panel: a raised frame at its place.
QFrame* MakePanel(QWidget* parent, const ControlRow& row)
{
    // The parent owns the frame, so the returned pointer is good only as long as the parent lives.
    auto* panel = new QFrame(parent);
    panel->setObjectName(RowText(row.name));
    panel->setGeometry(row.place.rect());
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// The memory indicator's own picture: an "M" on a small key.
QPixmap MemoryIcon()
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined pixels; clearing it lets the label's background show outside the
    // rounded corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToColor(MemoryPurple), 2));
    painter.setBrush(QColor(255, 240, 255));
    // The rectangle spans 2 to 30 and the 2-pixel pen reaches one pixel beyond it, so the outline
    // stays at 1 to 31, inside the 32-pixel picture.
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    painter.setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

} // namespace

// All the set-up is done in Form_Load(), so the settings are read and the window is filled before
// the constructor returns.
FormCalc::FormCalc(Dialogs& dialogs, TapeSettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_settings(settings)
{
    Form_Load();
}

// Creates the widgets and their connections but shows no calculator state yet; the first refresh()
// does that. It has to run before anything that sets the tape font, lays out the tape or
// refreshes, since those use the pointers stored here without checking them.
void FormCalc::buildControls()
{
    m_client = new QWidget(this);
    setCentralWidget(m_client);

    m_buttonPanel = MakePanel(m_client, ButtonPanel);

    m_panelResult = MakeLabel(m_buttonPanel, PanelResult);
    m_panelResult->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panelResult->setLineWidth(2);
    m_panelResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_panelResult->setMargin(4);
    // Keeps Qt from guessing that a caption is rich text and interpreting characters in it as
    // markup.
    m_panelResult->setTextFormat(Qt::PlainText);
    // The desktop's colours for text boxes, the text and its background alike.
    m_panelResult->setAutoFillBackground(true);
    m_panelResult->setBackgroundRole(QPalette::Base);
    m_panelResult->setForegroundRole(QPalette::Text);
    m_panelResult->setAccessibleDescription(QStringLiteral("Calculator display"));

    // KeyIndex() gives one index for the key's entry in TapeKeypad, its button in m_tcButton and
    // its flag in m_shownHighlight, which is how refresh() gets from a key to its button.
    for (const TapeKey tapeKey : AllKeys) {
        const KeypadButton& key = TapeKeypad[KeyIndex(tapeKey)];
        // A keyboard key gives its button the focus, but Tab never stops on the keypad.
        QPushButton* button =
            MakeButton(m_buttonPanel, key.row, {.focus = Qt::ClickFocus, .autoDefault = false});
        // Starts from the button's own palette so that the other colour roles stay as they are.
        // The colours set here must match the unlit look in refresh(), because that method leaves
        // a key alone until its highlight changes.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, ToColor(KeyFace));
        palette.setColor(QPalette::ButtonText, ToColor(key.colour));
        button->setPalette(palette);
        // The key is captured by value, so each button still reports its own key after the loop
        // has moved on.
        connect(button, &QPushButton::clicked, this, [this, tapeKey] { TCButton_Click(tapeKey); });
        m_tcButton[KeyIndex(tapeKey)] = button;
    }

    m_pictureMem = MakeLabel(m_buttonPanel, PictureMem);
    m_pictureMem->setPixmap(MemoryIcon());
    m_pictureMem->setAlignment(Qt::AlignCenter);
    // Hidden until refresh() learns from the engine whether the indicator is to be seen.
    m_pictureMem->hide();

    m_numLockState = MakeLabel(m_buttonPanel, NumLockState);
    m_numLockState->setAlignment(Qt::AlignCenter);
    m_numLockState->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    m_tapePanel = MakePanel(m_client, TapePanel);

    // The model stands on the engine's own tape, the same one whose counters refresh() compares;
    // refresh() calls sync() to bring the model up to date with it.
    m_tapeModel = new TapeModel(m_engine.tape(), this);
    m_gridTape = new QTableView(m_tapePanel);
    m_gridTape->setObjectName(RowText(GridTape.name));
    m_gridTape->setAccessibleName(RowText(GridTape.spoken));
    m_gridTape->setGeometry(GridTape.place.rect());
    m_gridTape->setModel(m_tapeModel);
    // A view does not take ownership of its delegate, so the grid is given as the parent to have
    // it deleted along with the grid.
    m_gridTape->setItemDelegate(new TapeDelegate(m_gridTape));
    // Otherwise Qt would put an ellipsis in place of the digits that do not fit.
    m_gridTape->setTextElideMode(Qt::ElideNone);
    m_gridTape->horizontalHeader()->hide();
    m_gridTape->verticalHeader()->hide();
    m_gridTape->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridTape->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header's own minimum could be higher than the row height layoutTape() works out, and
    // would then stretch the rows.
    m_gridTape->verticalHeader()->setMinimumSectionSize(1);
    m_gridTape->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridTape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With scrolling by item the scroll bar's value is a row number, which refresh() relies on
    // when it sets it to firstVisibleRow(). Scrolling by pixel would turn that same number into a
    // tiny offset.
    m_gridTape->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_gridTape->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_gridTape->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridTape->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_gridTape->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridTape->setShowGrid(false);
    m_gridTape->setWordWrap(false);
    m_gridTape->setCornerButtonEnabled(false);
    // Tab leaves the grid for the next control instead of stepping from cell to cell.
    m_gridTape->setTabKeyNavigation(false);
    m_tapeModel->setCorrected([this](int row) { return m_engine.isCorrected(row); });
    connect(m_gridTape, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { correctEntry(index.row()); });
    // This must come after setModel(), which gives the view a new selection model; a connection
    // made to an earlier one would not hear of changes here.
    connect(m_gridTape->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { refreshEditItems(); });
    // A strip of paper never moves sideways, whatever is clicked or selected.
    connect(m_gridTape->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Setting the bar back to 0 raises valueChanged once more, but this time with 0, so the
        // handler stops there.
        if (value != 0)
            m_gridTape->horizontalScrollBar()->setValue(0);
    });

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    // One start gives one Timer1_Timer() call, PressedLookMs later; starting it again while it
    // runs begins the wait anew.
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(PressedLookMs);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// An entry's place in its table is the index its handler receives and the place of its action in
// the member array. Separators count too: in the File table Exit is 4, after the separator at 3.
// Adding, removing or moving an entry therefore means keeping the FILE_, EDIT_ and VIEW_ constants
// in step.
void FormCalc::buildMenus()
{
    struct Item {
        const char* caption; // nullptr: a separator
        QKeySequence shortcut;
    };
    // Fills one menu from its table. The actions array must have at least as many places as the
    // table, as nothing checks this. The handler and the index are captured by value because the
    // connections outlive this call.
    auto build = [this](QMenu* menu, const char* name, const auto& items, auto& actions,
                        void (FormCalc::*handler)(int)) {
        menu->setObjectName(QLatin1String(name));
        for (int i = 0; i < static_cast<int>(std::size(items)); ++i) {
            QAction* action = items[i].caption
                                  ? menu->addAction(QString::fromLatin1(items[i].caption))
                                  : menu->addSeparator();
            // Gives names such as "mnu_File_4" for Exit; separators are named and stored as well,
            // so the numbering has no gaps, but they get no connection.
            action->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
            if (!items[i].shortcut.isEmpty())
                action->setShortcut(items[i].shortcut);
            if (items[i].caption)
                connect(action, &QAction::triggered, this,
                        [this, handler, i] { (this->*handler)(i); });
            actions[i] = action;
        }
    };

    m_mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    const Item fileItems[] = {{"&New tape", QKeySequence(Qt::CTRL | Qt::Key_N)},
                              {"&Save tape", {}},
                              {"Save tape &As...", {}},
                              {nullptr, {}},
                              {"E&xit", {}},
                              {nullptr, {}},
                              {"&Print Tape...", QKeySequence(Qt::CTRL | Qt::Key_P)}};
    build(m_mnuFile, "mnu_File", fileItems, m_fileItems, &FormCalc::mnu_File_Click);

    m_mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    const Item editItems[] = {{"&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                              {"&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                              {"Copy &Result", QKeySequence(Qt::CTRL | Qt::Key_R)},
                              {nullptr, {}},
                              {"Paste &Options...", {}},
                              {nullptr, {}},
                              {"&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                              {"Re&do", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                              {"Correct &Entry...", QKeySequence(Qt::CTRL | Qt::Key_E)},
                              {nullptr, {}},
                              {"Copy &Value", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}};
    build(m_mnuEdit, "mnu_Edit", editItems, m_editItems, &FormCalc::mnu_Edit_Click);
    // setShortcuts() replaces the shortcut set from the table, so Ctrl+Shift+Z is listed again. It
    // comes first because the menu shows the first one.
    m_editItems[EDIT_REDO]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    m_mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    const Item viewItems[] = {
        {"&Tape Visible", {}},   {"Tape &Font...", {}},       {nullptr, {}},
        {"Floating &Point", {}}, {"Fixed - &2 decimals", {}}, {"Fixed - &4 decimals", {}},
        {nullptr, {}},           {"&Keep Tape", {}}};
    build(m_mnuView, "mnu_View", viewItems, m_viewItems, &FormCalc::mnu_View_Click);
    m_viewItems[VIEW_TAPE_VISIBLE]->setCheckable(true);
    m_viewItems[VIEW_TAPE_VISIBLE]->setChecked(true);
    // The exclusive group keeps one number format checked: checking one clears the others. The
    // loop needs the three formats to stand next to each other in the table, and
    // chooseNumberFormat() needs them in the order of the engine's modes.
    m_formatGroup = new QActionGroup(this);
    m_formatGroup->setExclusive(true);
    for (int i = VIEW_FLOATING; i <= VIEW_FIXED4; ++i) {
        m_viewItems[i]->setCheckable(true);
        m_formatGroup->addAction(m_viewItems[i]);
    }
    m_viewItems[VIEW_KEEP_TAPE]->setCheckable(true);

    QMenu* menus[] = {m_mnuFile, m_mnuEdit, m_mnuView};
    for (int i = 0; i < 3; ++i) {
        menus[i]->menuAction()->setObjectName(QStringLiteral("mnu_Main_%1").arg(i));
        watchMenu(menus[i]);
    }
}

// The order matters. Controls and menus come first, since the settings are applied to them; the
// window gets its size before its position is worked out from that size; the font is set before
// layoutTape() measures it; and a kept tape is restored last, onto a tape that has just been
// reset.
void FormCalc::Form_Load()
{
    setObjectName(QStringLiteral("FormCalc"));
    setWindowTitle(QStringLiteral("Tape Calculator"));
    // A fixed frame that can be minimised but neither resized nor maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    buildControls();
    buildMenus();
    move(TwipsPoint(DesignLeft, DesignTop));

    const TapeSettings settings = m_settings.load();
    m_viewItems[VIEW_TAPE_VISIBLE]->setChecked(settings.tapeVisible);
    m_engine.SetNumberFormatMode(settings.fixedFloat);
    // The mode is read back from the engine instead of the settings, so the check mark shows the
    // format actually in use. It serves as an offset from VIEW_FLOATING: 0 floating, 1 two
    // decimals, 2 four decimals.
    m_viewItems[VIEW_FLOATING + m_engine.NumberFormatMode()]->setChecked(true);
    // Fixes the window's size, which the position check below reads through size(). The menus must
    // exist by now, because their bar's height is part of it.
    applyTapeVisibility(settings.tapeVisible);

    m_engine.SetTapeLength(settings.tapeLength);
    m_pasteAddWhere = settings.pasteAddWhere;
    m_pasteAddWhat = settings.pasteAddWhat;

    // The outer frame counts when the window is pulled back onto the screen.
    const QMargins frame = OuterFrameMargins(this);
    const QRect screenArea = screen()->geometry();
    // The edge is x plus width because QRect::right() is one less: a screen 1920 pixels wide
    // starting at 0 ends at 1920 here, where right() would say 1919. Adding x keeps the edge right
    // for a screen that does not start at 0.
    const std::int32_t screenRight = PixelsToTwips(screenArea.x() + screenArea.width());
    const std::int32_t screenBottom = PixelsToTwips(screenArea.y() + screenArea.height());
    const QSize mainSize = size().grownBy(frame);
    const ScreenPosition main =
        PullOntoScreen(settings.mainLeft, settings.mainTop, PixelsToTwips(mainSize.width()),
                       PixelsToTwips(mainSize.height()), screenRight, screenBottom);
    move(TwipsPoint(main.left, main.top));
    // Kept in twips for closeEvent(), which hands it to StoredTwips() with the position in pixels;
    // the pixels alone could not give back a fraction lost in the conversion.
    m_placedMain = main;

    // closeEvent() reads this window's position without a check, so it is created here even if the
    // user never opens it.
    m_formOptions = new FormOptions(this);
    const QSize optionsSize = m_formOptions->size().grownBy(frame);
    const ScreenPosition options =
        PullOntoScreen(settings.optionsLeft, settings.optionsTop,
                       PixelsToTwips(optionsSize.width()), PixelsToTwips(optionsSize.height()),
                       screenRight, screenBottom);
    m_formOptions->move(TwipsPoint(options.left, options.top));
    m_placedOptions = options;

    setTapeFont(LegacyFont(QString::fromStdString(settings.fontName), settings.fontSize,
                           settings.fontBold, settings.fontItalic));
    layoutTape();
    m_engine.tape().reset();
    refresh();
    if (settings.keepTape)
        restoreKeptTape();

    m_gridTape->setFocus(Qt::OtherFocusReason);
    m_gridTape->installEventFilter(this);
    new KeyPreview(this, [this](QWidget& receiver, QKeyEvent& key) {
        return previewKeyEvent(receiver, key);
    });

    refreshNumLock();
    // This asks whether the state can be read at all, not whether Num Lock is on: an optional
    // holding false still starts the timer. If the state is unknown there is no regular polling,
    // and the lamp is looked at again when the window becomes active.
    if (ReadNumLock()) {
        m_numLockTimer = new QTimer(this);
        m_numLockTimer->setInterval(NumLockPollMs);
        connect(m_numLockTimer, &QTimer::timeout, this, [this] { refreshNumLock(); });
        m_numLockTimer->start();
    }
}

// Sets the client to 7620 twips wide with the tape or 3405 without it. The menu's check mark and
// the stored setting are left to the caller.
void FormCalc::applyTapeVisibility(bool visible)
{
    // The tape is never hidden as a control: the window gets narrow enough to cut it off.
    const int clientWidth =
        visible ? TapePanel.place.left + TapePanel.place.width : ButtonPanel.place.width;
    const QSize client = TwipsSize(clientWidth, ClientHeight);
    m_client->setFixedSize(client);
    // The menu bar's height is asked for at the new width, since a narrow window can make the
    // menus wrap onto a second line. A fixed height would then cut into the keypad.
    setFixedSize(client.width(), client.height() + menuBar()->heightForWidth(client.width()));
}

// Only sets the font. The caller must follow it with layoutTape(), or the columns and rows keep
// the sizes of the old font.
void FormCalc::setTapeFont(const QFont& font)
{
    // The memory picture carries the tape font as well, as the surface the tape is measured on.
    m_pictureMem->setFont(font);
    m_gridTape->setFont(font);
}

// Measures the grid's font in pixels, lets LayoutTape() work out the columns, row height and grid
// height in twips, gives the result to the engine and then applies it to the grid. It ends in
// refresh(), so the controls and menus must already exist.
void FormCalc::layoutTape()
{
    const QFontMetrics metrics(m_gridTape->font());
    TapeLayoutInput input;
    input.textWidthPixels = metrics.horizontalAdvance(QStringLiteral("0123456789"));
    input.textHeightPixels = metrics.height();
    input.gridWidthTwips = GridTape.place.width;
    input.tapeAreaHeightTwips = GridTape.place.height;
    // The vertical bar is always shown, so its width is taken up even when the tape is short.
    input.scrollBarWidthPixels =
        m_gridTape->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_gridTape);
    input.twipsPerPixel = TwipsPerPixel;
    for (const char* mark : TapeMarkCells)
        input.widestMarkPixels =
            std::max(input.widestMarkPixels, metrics.horizontalAdvance(QLatin1String(mark)));
    input.cellMarginPixels = TapeDelegate::CellMargin;
    // The grid's border takes its share from the number column, so both columns stay in view.
    const int border = 2 * m_gridTape->frameWidth();
    input.frameWidthPixels = border;
    const TapeLayout layout = LayoutTape(input);
    m_engine.applyLayout(layout);

    // With a frame one pixel wide the border is 2, so a number column laid out at 200 pixels
    // becomes 198. The lower limit of 1 keeps the column from reaching zero or a negative width.
    m_gridTape->setColumnWidth(0, std::max(1, TwipsToPixels(layout.column0WidthTwips) - border));
    m_gridTape->setColumnWidth(1, TwipsToPixels(layout.column1WidthTwips));
    m_gridTape->verticalHeader()->setDefaultSectionSize(TwipsToPixels(layout.rowHeightTwips));
    // The border is added on the outside here, so the rows still get the whole height that was
    // laid out.
    m_gridTape->setFixedHeight(TwipsToPixels(layout.gridHeightTwips) + border);
    // A new font or layout leaves the tape's counters unchanged, so refresh() would see no reason
    // to scroll without this flag.
    m_scrollDue = true;
    refresh();
}

// Brings the widgets in line with the engine. Change the engine first and call this afterwards, as
// chooseNumberFormat() does; calling it when nothing has changed does not move the tape.
void FormCalc::refresh()
{
    m_panelResult->setText(QString::fromStdString(m_engine.displayCaption()));

    for (const TapeKey key : OperatorKeys) {
        const std::size_t index = KeyIndex(key);
        const bool highlighted = m_engine.isOperatorHighlighted(key);
        // Setting a palette makes the button repaint, so keys whose highlight is the same as last
        // shown are skipped.
        if (highlighted == m_shownHighlight[index])
            continue;
        m_shownHighlight[index] = highlighted;
        QPalette palette = m_tcButton[index]->palette();
        const Rgb colour = TapeKeypad[index].colour;
        palette.setColor(QPalette::Button, ToColor(highlighted ? LitKeyFace : KeyFace));
        palette.setColor(QPalette::ButtonText, highlighted ? QColor(Qt::white) : ToColor(colour));
        m_tcButton[index]->setPalette(palette);
    }
    m_pictureMem->setVisible(m_engine.memoryIndicatorVisible());

    // Comes before the layout and the scroll below, which need the model to know the tape's
    // current rows.
    m_tapeModel->sync();
    // The tape scrolls when it prints, drops rows or starts afresh, and when its layout changes;
    // a key that prints nothing leaves old rows the user scrolled back to in view, and the grid
    // is neither laid out nor repainted for it.
    const PaperTape& tape = m_engine.tape();
    // The number of rows alone would not do: when one row is printed and one drops off the top, it
    // stays the same while the first two counters both go up by one. The third tells a fresh tape
    // apart.
    const std::array<std::uint64_t, 3> counters{tape.rowsAppended(), tape.rowsRemovedFromTop(),
                                                tape.resetGeneration()};
    if (m_scrollDue || counters != m_tapeAtScroll) {
        // The view lays out new rows lazily; its scroll range must know them before the scroll.
        m_gridTape->doItemsLayout();
        m_gridTape->verticalScrollBar()->setValue(tape.firstVisibleRow());
        // Remembered only after a scroll, so the next refresh() compares against the tape as it
        // was when last brought into view.
        m_tapeAtScroll = counters;
        m_scrollDue = false;
    }
    tapeChanged();
    refreshEditItems();
}

void FormCalc::mnu_File_Click(int index)
{
    switch (index) {
    case FILE_NEW: newTape(); break;
    case FILE_SAVE: saveTape(); break;
    case FILE_SAVE_AS: saveTapeAs(); break;
    // Exit goes through closeEvent() like the window's own close button, so the positions and a
    // kept tape are written either way.
    case FILE_EXIT: close(); break;
    case FILE_PRINT: printTape(); break;
    default: break;
    }
}

void FormCalc::mnu_Edit_Click(int index)
{
    switch (index) {
    case EDIT_COPY: copyTape(); break;
    case EDIT_PASTE: pasteIntoCalculator(); break;
    case EDIT_COPY_RESULT: copyResult(); break;
    case EDIT_PASTE_OPTIONS: pasteOptions(); break;
    case EDIT_UNDO: undo(); break;
    case EDIT_REDO: redo(); break;
    // The menu corrects the grid's current row, whereas a double click passes the row that was
    // clicked; both end in correctEntry().
    case EDIT_CORRECT_ENTRY: correctEntry(currentTapeRow()); break;
    case EDIT_COPY_VALUE: copyValue(); break;
    default: break;
    }
}

void FormCalc::mnu_View_Click(int index)
{
    switch (index) {
    // The client's width is the real state. Below 7620 twips the tape is cut off, so the click
    // brings it back; at full width the click cuts it off.
    case VIEW_TAPE_VISIBLE: {
        // The check mark is the state: the action may already have flipped it when it was clicked.
        const bool visible =
            m_client->width() < TwipsToPixels(TapePanel.place.left + TapePanel.place.width);
        applyTapeVisibility(visible);
        // setChecked() does not raise triggered, so this does not call the handler again.
        m_viewItems[VIEW_TAPE_VISIBLE]->setChecked(visible);
        m_settings.WriteTapeVisible(visible);
        break;
    }
    case VIEW_TAPE_FONT: chooseTapeFont(); break;
    case VIEW_FLOATING:
    case VIEW_FIXED2:
    case VIEW_FIXED4: chooseNumberFormat(index - VIEW_FLOATING); break;
    // The check mark follows the state, as with Tape Visible.
    case VIEW_KEEP_TAPE: keepTape(!m_keepTape); break;
    default: break;
    }
}

// Takes 0, 1 or 2, the item's distance from VIEW_FLOATING: Fixed - 4 decimals stands two places
// after Floating Point and gives 2. The mode is set before the display is reformatted, and what
// gets stored is the mode the engine reports.
void FormCalc::chooseNumberFormat(int mode)
{
    m_viewItems[VIEW_FLOATING + mode]->setChecked(true);
    m_engine.SetNumberFormatMode(mode);
    m_engine.reformatDisplay();
    m_settings.WriteFixedFloat(m_engine.NumberFormatMode());
    refresh();
}

void FormCalc::chooseTapeFont()
{
    const std::optional<QFont> chosen =
        m_dialogs.chooseFont(this, {m_gridTape->font(), FontSizeMin, FontSizeMax});
    if (!chosen)
        return;
    // A font sized in pixels reports -1 points, so its size is converted: 16 pixels at 96 dots per
    // inch are 16 * 72 / 96 = 12 points. The limits are applied after this, so they hold for both
    // kinds of font.
    double points = chosen->pointSizeF();
    if (points <= 0 && chosen->pixelSize() > 0)
        points = chosen->pixelSize() * 72.0 / logicalDpiY();
    // Qt's font dialog offers every size; the tape keeps to the sizes it was laid out for.
    points = std::clamp(points, double(FontSizeMin), double(FontSizeMax));
    // Only family, size, bold and italic are carried over, the same four values that are stored
    // and that Form_Load() builds the font from; underline and other choices in the dialog are
    // dropped.
    const QFont font = LegacyFont(chosen->family(), points, chosen->bold(), chosen->italic());
    setTapeFont(font);
    m_settings.WriteTapeFont(font.bold(), font.italic(), font.pointSizeF(),
                             font.family().toStdString());
    layoutTape();
}

void FormCalc::refreshNumLock()
{
    // A lamp: bright green when on, dim grey when off, both readable on its black.
    const std::optional<bool> on = ReadNumLock();
    const QColor dim(128, 128, 128);
    // An empty optional means the state cannot be read, which is shown apart from off: a question
    // mark instead of a grey NUM.
    if (!on) {
        m_numLockState->setText(QStringLiteral("?"));
        m_numLockState->setAccessibleDescription(QStringLiteral("Num Lock state unknown"));
        SetFixedColours(m_numLockState, Qt::black, dim);
    } else {
        m_numLockState->setText(QStringLiteral("NUM"));
        m_numLockState->setAccessibleDescription(*on ? QStringLiteral("Num Lock on")
                                                     : QStringLiteral("Num Lock off"));
        SetFixedColours(m_numLockState, Qt::black, *on ? QColor(0, 224, 0) : dim);
    }
    // On and off show the same text and differ only in colour, so the tooltip says in words which
    // it is.
    m_numLockState->setToolTip(m_numLockState->accessibleDescription());
}

void FormCalc::changeEvent(QEvent* event)
{
    // This event comes both when the window gains and when it loses activation; only the gain
    // calls for a new look.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshNumLock();
    QMainWindow::changeEvent(event);
}

void FormCalc::closeEvent(QCloseEvent* event)
{
    // The position of a minimised, maximised or full-screen window is not the one the user chose,
    // so the store is told whether these positions come from a normal window.
    const bool normal =
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // The frame's corner is what move() sets on a window; the client's corner would shift the
    // window by the title bar and border at each start.
    const QPoint main = frameGeometry().topLeft();
    const QPoint options = m_formOptions->frameGeometry().topLeft();
    writeKeptTapeIfDue();
    m_settings.WriteWindowPositions(normal, StoredTwips(m_placedMain.left, main.x()),
                                    StoredTwips(m_placedMain.top, main.y()),
                                    StoredTwips(m_placedOptions.left, options.x()),
                                    StoredTwips(m_placedOptions.top, options.y()));
    QMainWindow::closeEvent(event);
}

} // namespace qwerl
