#include "tape/formcalc.h"

#include "tape/atomicfile.h"
#include "common/ui/dialogs.h"
#include "tape/formoptions.h"
#include "common/ui/geometry.h"
#include "tape/keyboardstate.h"
#include "tape/tapekeys.h"
#include "common/ui/legacyfont.h"
#include "tape/tapelayout.h"
#include "tape/tapemodel.h"
#include "tape/tapesettingsstore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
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
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qwerl {

namespace {

// The client area below the menu bar: the keypad half alone, or both halves.
constexpr int ClientHeight = 3345;
constexpr TwipsPlace ButtonPanelPlace{0, 0, 3405, 3345};
constexpr TwipsPlace PanelResultPlace{120, 120, 3165, 495};
constexpr TwipsPlace PictureMemPlace{120, 1290, 480, 480};
constexpr TwipsPlace NumLockStatePlace{1740, 2790, 420, 420};
constexpr TwipsPlace TapePanelPlace{3405, 0, 4215, 3345};
constexpr TwipsPlace GridTapePlace{75, 90, 4050, 3165};
constexpr int DesignLeft = 1170;
constexpr int DesignTop = 3270;

// Keyboard presses keep their button drawn down this long.
constexpr int PressedLookMs = 300;
// Num Lock can change while another window has the keyboard; a slow look keeps the indicator true.
constexpr int NumLockPollMs = 1000;


struct Rgb {
    int red, green, blue;
};
constexpr Rgb DigitBlue{0, 0, 128};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb MemoryPurple{128, 0, 128};
constexpr Rgb ClearRed{192, 0, 0};
constexpr Rgb KeyFace{192, 192, 192};

struct KeypadButton {
    const char* caption;  // UTF-8
    const char* spoken;   // what a screen reader says; nullptr: the caption
    TwipsPlace place;
    double points;
    Rgb colour;
};

constexpr KeypadButton Keypad[KeyCount] = {
    {"0", nullptr, {720, 2730, 495, 495}, 13.5, DigitBlue},
    {"1", nullptr, {720, 2250, 495, 495}, 13.5, DigitBlue},
    {"2", nullptr, {1200, 2250, 495, 495}, 13.5, DigitBlue},
    {"3", nullptr, {1680, 2250, 495, 495}, 13.5, DigitBlue},
    {"4", nullptr, {720, 1770, 495, 495}, 13.5, DigitBlue},
    {"5", nullptr, {1200, 1770, 495, 495}, 13.5, DigitBlue},
    {"6", nullptr, {1680, 1770, 495, 495}, 13.5, DigitBlue},
    {"7", nullptr, {720, 1290, 495, 495}, 13.5, DigitBlue},
    {"8", nullptr, {1200, 1290, 495, 495}, 13.5, DigitBlue},
    {"9", nullptr, {1680, 1290, 495, 495}, 13.5, DigitBlue},
    {".", "Decimal point", {1200, 2730, 495, 495}, 16.5, DigitBlue},
    {"\u221A", "Square root", {2775, 1200, 510, 510}, 12, Black},
    {"%", "Percent", {2775, 2220, 510, 510}, 13.5, Black},
    {"1/x", "Reciprocal", {2775, 1710, 510, 510}, 13.5, Black},
    {"=", "Equals", {2775, 2730, 510, 510}, 13.5, Black},
    {"M+", nullptr, {120, 2850, 525, 375}, 12, MemoryPurple},
    {"MS", nullptr, {120, 2490, 525, 375}, 12, MemoryPurple},
    {"MR", nullptr, {120, 2130, 525, 375}, 12, MemoryPurple},
    {"MC", nullptr, {120, 1770, 525, 375}, 12, MemoryPurple},
    {"C", nullptr, {120, 690, 495, 495}, 12, ClearRed},
    {"CE", nullptr, {600, 690, 495, 495}, 12, ClearRed},
    {"\u2190", "Backspace", {1080, 690, 495, 495}, 13.5, Black},
    {"\u00B1", "Change sign", {2775, 690, 510, 510}, 18, Black},
    {"\u2191", "Paper advance", {1680, 690, 495, 495}, 13.5, Black},
    {"+", "Add", {2265, 2730, 510, 510}, 13.5, Black},
    {"-", "Subtract", {2265, 2220, 510, 510}, 13.5, Black},
    {"*", "Multiply", {2265, 1710, 510, 510}, 13.5, Black},
    {"/", "Divide", {2265, 1200, 510, 510}, 13.5, Black},
    {"^", "Power", {2265, 690, 510, 510}, 18, Black},
};

QString MainTitle() { return QStringLiteral("Rollsum"); }

QColor ToColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QPixmap WindowIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(2, 6, 19, 24);
    painter.setBrush(Qt::white);
    painter.drawRect(22, 1, 8, 29);
    painter.setBrush(QColor(0, 96, 0));
    painter.drawRect(5, 9, 13, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColor(DigitBlue));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRect(5 + column * 5, 17 + row * 4, 3, 2);
    painter.setPen(QColor(128, 128, 128));
    for (int line = 5; line < 28; line += 4)
        painter.drawLine(24, line, 28, line);
    return pixmap;
}

// The memory indicator's own picture: an "M" on a small key.
QPixmap MemoryIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToColor(MemoryPurple), 2));
    painter.setBrush(QColor(255, 240, 255));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    painter.setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

} // namespace

FormCalc::FormCalc(Dialogs& dialogs, TapeSettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_settings(settings)
{
    Form_Load();
}

QMargins FormCalc::outerFrameMargins()
{
    // Under X11 a window gets its frame only when it is shown, and a native window made earlier
    // turns the load sequence's move() into a place for the inside instead of the frame. The
    // window manager frames the program's windows alike: a framed one (the launcher) stands in,
    // and only without one does this window ask its own platform window.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window != this && window->isVisible() && window->frameGeometry() != window->geometry()) {
            const QRect frame = window->frameGeometry();
            const QRect inside = window->geometry();
            return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                            frame.right() - inside.right(), frame.bottom() - inside.bottom());
        }
    }
    winId();
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

void FormCalc::buildControls()
{
    m_client = new QWidget(this);
    setCentralWidget(m_client);

    m_buttonPanel = new QFrame(m_client);
    m_buttonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    m_buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_buttonPanel->setGeometry(ButtonPanelPlace.rect());

    m_panelResult = new QLabel(m_buttonPanel);
    m_panelResult->setObjectName(QStringLiteral("PanelResult"));
    m_panelResult->setGeometry(PanelResultPlace.rect());
    m_panelResult->setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 12, true));
    m_panelResult->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panelResult->setLineWidth(2);
    m_panelResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_panelResult->setMargin(4);
    m_panelResult->setTextFormat(Qt::PlainText);
    m_panelResult->setAutoFillBackground(true);
    m_panelResult->setBackgroundRole(QPalette::Base);
    // Its text is its accessible name, so a screen reader reads the number itself.
    m_panelResult->setAccessibleDescription(QStringLiteral("Calculator display"));

    for (int i = 0; i < KeyCount; ++i) {
        const KeypadButton& spec = Keypad[i];
        const QString caption = QString::fromUtf8(spec.caption);
        auto* button = new QPushButton(caption, m_buttonPanel);
        button->setObjectName(QStringLiteral("TCButton_%1").arg(i));
        button->setGeometry(spec.place.rect());
        button->setFont(LegacyFont(QStringLiteral("MS Sans Serif"), spec.points, true));
        button->setAccessibleName(spec.spoken ? QString::fromLatin1(spec.spoken) : caption);
        // A keyboard key gives its button the focus, but Tab never stops on the keypad.
        button->setFocusPolicy(Qt::ClickFocus);
        button->setAutoDefault(false);
        // The classic grey face, on which a white (highlighted) caption still reads.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, ToColor(KeyFace));
        palette.setColor(QPalette::ButtonText, ToColor(spec.colour));
        button->setPalette(palette);
        connect(button, &QPushButton::clicked, this, [this, i] { TCButton_Click(i); });
        m_tcButton[i] = button;
    }

    m_pictureMem = new QLabel(m_buttonPanel);
    m_pictureMem->setObjectName(QStringLiteral("PictureMem"));
    m_pictureMem->setGeometry(PictureMemPlace.rect());
    m_pictureMem->setPixmap(MemoryIcon());
    m_pictureMem->setAlignment(Qt::AlignCenter);
    m_pictureMem->setAccessibleName(QStringLiteral("Memory in use"));
    m_pictureMem->hide();

    m_numLockState = new QLabel(m_buttonPanel);
    m_numLockState->setObjectName(QStringLiteral("NumLockState"));
    m_numLockState->setGeometry(NumLockStatePlace.rect());
    m_numLockState->setAlignment(Qt::AlignCenter);
    m_numLockState->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_numLockState->setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 6.75, true));
    m_numLockState->setAccessibleName(QStringLiteral("Num Lock"));

    m_tapePanel = new QFrame(m_client);
    m_tapePanel->setObjectName(QStringLiteral("TapePanel"));
    m_tapePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_tapePanel->setGeometry(TapePanelPlace.rect());

    m_tapeModel = new TapeModel(m_engine.tape(), this);
    m_gridTape = new QTableView(m_tapePanel);
    m_gridTape->setObjectName(QStringLiteral("GridTape"));
    m_gridTape->setAccessibleName(QStringLiteral("Paper tape"));
    m_gridTape->setGeometry(GridTapePlace.rect());
    m_gridTape->setModel(m_tapeModel);
    m_gridTape->horizontalHeader()->hide();
    m_gridTape->verticalHeader()->hide();
    m_gridTape->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridTape->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridTape->verticalHeader()->setMinimumSectionSize(1);
    m_gridTape->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridTape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_gridTape->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_gridTape->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_gridTape->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridTape->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_gridTape->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridTape->setShowGrid(false);
    m_gridTape->setWordWrap(false);
    m_gridTape->setCornerButtonEnabled(false);
    m_gridTape->setTabKeyNavigation(false);
    // A strip of paper never moves sideways, whatever is clicked or selected.
    connect(m_gridTape->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            m_gridTape->horizontalScrollBar()->setValue(0);
    });

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(PressedLookMs);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void FormCalc::buildMenus()
{
    struct Item {
        const char* caption; // nullptr: a separator
        QKeySequence shortcut;
    };
    auto build = [this](QMenu* menu, const char* name, const auto& items, auto& actions,
                        void (FormCalc::*handler)(int)) {
        menu->setObjectName(QLatin1String(name));
        for (int i = 0; i < static_cast<int>(std::size(items)); ++i) {
            QAction* action = items[i].caption
                ? menu->addAction(QString::fromLatin1(items[i].caption))
                : menu->addSeparator();
            action->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
            if (!items[i].shortcut.isEmpty())
                action->setShortcut(items[i].shortcut);
            if (items[i].caption)
                connect(action, &QAction::triggered, this, [this, handler, i] { (this->*handler)(i); });
            actions[i] = action;
        }
    };

    m_mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    const Item fileItems[] = {{"&New tape", QKeySequence(Qt::CTRL | Qt::Key_N)},
                              {"&Save tape", {}},
                              {"Save tape &As...", {}},
                              {nullptr, {}},
                              {"E&xit", {}}};
    build(m_mnuFile, "mnu_File", fileItems, m_fileItems, &FormCalc::mnu_File_Click);

    m_mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    const Item editItems[] = {{"&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                              {"&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                              {"Copy &Result", QKeySequence(Qt::CTRL | Qt::Key_R)},
                              {nullptr, {}},
                              {"Paste &Options...", {}}};
    build(m_mnuEdit, "mnu_Edit", editItems, m_editItems, &FormCalc::mnu_Edit_Click);

    m_mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    const Item viewItems[] = {{"&Tape Visible", {}},
                              {"Tape &Font...", {}},
                              {nullptr, {}},
                              {"Floating &Point", {}},
                              {"Fixed - &2 decimals", {}},
                              {"Fixed - &4 decimals", {}}};
    build(m_mnuView, "mnu_View", viewItems, m_viewItems, &FormCalc::mnu_View_Click);
    m_viewItems[VIEW_TAPE_VISIBLE]->setCheckable(true);
    m_viewItems[VIEW_TAPE_VISIBLE]->setChecked(true);
    m_formatGroup = new QActionGroup(this);
    m_formatGroup->setExclusive(true);
    for (int i = VIEW_FLOATING; i <= VIEW_FIXED4; ++i) {
        m_viewItems[i]->setCheckable(true);
        m_formatGroup->addAction(m_viewItems[i]);
    }

    const QMenu* menus[] = {m_mnuFile, m_mnuEdit, m_mnuView};
    for (int i = 0; i < 3; ++i)
        menus[i]->menuAction()->setObjectName(QStringLiteral("mnu_Main_%1").arg(i));
}

void FormCalc::Form_Load()
{
    setObjectName(QStringLiteral("FormCalc"));
    setWindowTitle(QStringLiteral("Tape Calculator"));
    setWindowIcon(QIcon(WindowIcon()));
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
    m_viewItems[VIEW_FLOATING + m_engine.NumberFormatMode()]->setChecked(true);
    applyTapeVisibility(settings.tapeVisible);

    m_engine.tape().SetTapeLength(settings.tapeLength);
    m_pasteAddWhere = settings.pasteAddWhere;
    m_pasteAddWhat = settings.pasteAddWhat;

    // The outer frame counts when the window is pulled back onto the screen.
    const QMargins frame = outerFrameMargins();
    const QRect screenArea = screen()->geometry();
    const std::int32_t screenRight = PixelsToTwips(screenArea.x() + screenArea.width());
    const std::int32_t screenBottom = PixelsToTwips(screenArea.y() + screenArea.height());
    const QSize mainSize = size().grownBy(frame);
    const ScreenPosition main =
        PullOntoScreen(settings.mainLeft, settings.mainTop, PixelsToTwips(mainSize.width()),
                       PixelsToTwips(mainSize.height()), screenRight, screenBottom);
    move(TwipsPoint(main.left, main.top));

    m_formOptions = new FormOptions(this);
    const QSize optionsSize = m_formOptions->size().grownBy(frame);
    const ScreenPosition options =
        PullOntoScreen(settings.optionsLeft, settings.optionsTop,
                       PixelsToTwips(optionsSize.width()), PixelsToTwips(optionsSize.height()),
                       screenRight, screenBottom);
    m_formOptions->move(TwipsPoint(options.left, options.top));

    setTapeFont(LegacyFont(QString::fromStdString(settings.fontName), settings.fontSize,
                           settings.fontBold, settings.fontItalic));
    layoutTape();
    m_engine.tape().reset();
    refresh();

    m_gridTape->setFocus(Qt::OtherFocusReason);
    watchKeys(this);

    refreshNumLock();
    if (ReadNumLock()) {
        m_numLockTimer = new QTimer(this);
        m_numLockTimer->setInterval(NumLockPollMs);
        connect(m_numLockTimer, &QTimer::timeout, this, [this] { refreshNumLock(); });
        m_numLockTimer->start();
    }
}

void FormCalc::applyTapeVisibility(bool visible)
{
    // The tape is never hidden as a control: the window gets narrow enough to cut it off.
    const int clientWidth = visible ? TapePanelPlace.left + TapePanelPlace.width : ButtonPanelPlace.width;
    const QSize client = TwipsSize(clientWidth, ClientHeight);
    m_client->setFixedSize(client);
    setFixedSize(client.width(), client.height() + menuBar()->heightForWidth(client.width()));
}

void FormCalc::setTapeFont(const QFont& font)
{
    // The memory picture carries the tape font as well, as the surface the tape is measured on.
    m_pictureMem->setFont(font);
    m_gridTape->setFont(font);
}

void FormCalc::layoutTape()
{
    const QFontMetrics metrics(m_gridTape->font());
    TapeLayoutInput input;
    input.textWidthPixels = metrics.horizontalAdvance(QStringLiteral("0123456789"));
    input.textHeightPixels = metrics.height();
    input.gridWidthTwips = GridTapePlace.width;
    input.tapeAreaHeightTwips = GridTapePlace.height;
    input.scrollBarWidthPixels = m_gridTape->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_gridTape);
    input.twipsPerPixel = TwipsPerPixel;
    const TapeLayout layout = LayoutTape(input);
    m_engine.applyLayout(layout);

    // The grid's border takes its share from the number column, so both columns stay in view.
    const int border = 2 * m_gridTape->frameWidth();
    m_gridTape->setColumnWidth(0, std::max(1, TwipsToPixels(layout.column0WidthTwips) - border));
    m_gridTape->setColumnWidth(1, TwipsToPixels(layout.column1WidthTwips));
    m_gridTape->verticalHeader()->setDefaultSectionSize(TwipsToPixels(layout.rowHeightTwips));
    m_gridTape->setFixedHeight(TwipsToPixels(layout.gridHeightTwips) + border);
    m_scrollDue = true;
    refresh();
}

void FormCalc::watchKeys(QWidget* widget)
{
    widget->installEventFilter(this);
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    for (QWidget* child : inside)
        child->installEventFilter(this);
}

bool FormCalc::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The key preview watches every widget of the window, also those made later (the menu bar
    // and its menus, the dialogs), and nothing outside it.
    if (type == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watchKeys(static_cast<QWidget*>(child));
        return QMainWindow::eventFilter(watched, event);
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // The override comes before every key press. A key preview sees the key before anyone
        // else watching the control: installed again, the preview is the control's first filter.
        widget->installEventFilter(this);
        // Our menu shortcuts win over any control's own use of the key (the grid's Ctrl+C).
        if (!menuShortcutFor(*key))
            return false;
        key->ignore();
        return true;
    }
    // A key event travels from the focused control up to the window; the preview takes it once,
    // where it starts.
    QWidget* start = focusWidget() ? focusWidget() : this;
    if (widget != start)
        return false;
    // Only its own key is worth asking the keyboard about at once; the poll and the activation
    // catch Num Lock toggled anywhere else.
    if (key->key() == Qt::Key_NumLock)
        refreshNumLock();
    if (type == QEvent::KeyRelease)
        return false;
    return previewKey(widget, key);
}

QAction* FormCalc::menuShortcutFor(const QKeyEvent& key) const
{
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier,
                                               static_cast<Qt::Key>(key.key())));
    for (QAction* action : {m_fileItems[FILE_NEW], m_editItems[EDIT_COPY], m_editItems[EDIT_PASTE],
                            m_editItems[EDIT_COPY_RESULT]}) {
        if (action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

bool FormCalc::previewKey(QWidget* receiver, QKeyEvent* key)
{
    // The menu bar keeps the keys while the user walks it from the keyboard. Left that way, it
    // can still hold the focus (a dialog opened from it gives the focus back to it): the keys are
    // the calculator's again.
    if (auto* bar = qobject_cast<QMenuBar*>(receiver); bar && bar->activeAction())
        return false;
    if (QAction* command = menuShortcutFor(*key)) {
        command->trigger();
        return true;
    }

    // Enter and Space never reach the focused control (Space would click a focused button).
    const TapeKeys keys = TapeKeys::Of(*key);
    const bool swallow = Form_KeyDown(keys);
    if (keys.character >= 0)
        Form_KeyPress(keys.character);

    if (receiver == m_gridTape) {
        const QModelIndex current = m_gridTape->currentIndex();
        if (current.isValid() && current.column() != 0)
            m_gridTape->selectionModel()->setCurrentIndex(current.siblingAtColumn(0),
                                                          QItemSelectionModel::NoUpdate);
        // The Right arrow would move along a row, and a typed character would start the view's
        // item search, which jumps to the oldest row beginning with it: paper has neither.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (key->key() == Qt::Key_Right || (keys.character >= 0 && !tab))
            return true;
    }
    // Other keys go on to the focused control as well, as with any key preview.
    return swallow;
}

bool FormCalc::Form_KeyDown(const TapeKeys& key)
{
    releasePressedButton();
    if (key.keyDownButton >= 0)
        actOn(m_engine.TypeKey(key.keyDownButton));
    return key.swallowed;
}

void FormCalc::Form_KeyPress(int keyAscii)
{
    releasePressedButton();
    const int button = KeyForCharacter(keyAscii);
    if (button >= 0)
        actOn(m_engine.TypeKey(button));
}

void FormCalc::Timer1_Timer()
{
    releasePressedButton();
    m_timer1->stop();
}

void FormCalc::TCButton_Click(int index)
{
    actOn(m_engine.DispatchKey(index));
}

void FormCalc::actOn(TapeOutcome outcome)
{
    if (outcome.beeped)
        QApplication::beep();
    if (outcome.pressedButton >= 0)
        showPressedButton(outcome.pressedButton);
    refresh();
}

void FormCalc::showPressedButton(int index)
{
    releasePressedButton();
    m_pressedButton = index;
    QPushButton* button = m_tcButton[index];
    button->setDown(true);
    button->setFocus(Qt::OtherFocusReason);
    m_timer1->start(PressedLookMs);
}

void FormCalc::releasePressedButton()
{
    if (m_pressedButton >= 0)
        m_tcButton[m_pressedButton]->setDown(false);
    m_pressedButton = -1;
}

void FormCalc::refresh()
{
    m_panelResult->setText(QString::fromStdString(m_engine.displayCaption()));

    for (int key = BTN_ADD; key <= BTN_POW; ++key) {
        const bool highlighted = m_engine.isOperatorHighlighted(key);
        if (highlighted == m_shownHighlight[key])
            continue;
        m_shownHighlight[key] = highlighted;
        QPalette palette = m_tcButton[key]->palette();
        palette.setColor(QPalette::ButtonText, highlighted ? QColor(Qt::white) : ToColor(Keypad[key].colour));
        m_tcButton[key]->setPalette(palette);
    }
    m_pictureMem->setVisible(m_engine.memoryIndicatorVisible());

    m_tapeModel->sync();
    // The view lays out new rows lazily; its scroll range must know them before the scroll.
    m_gridTape->doItemsLayout();
    // The tape scrolls when it prints, drops rows or starts afresh, and when its layout changes;
    // a key that prints nothing leaves old rows the user scrolled back to in view.
    const PaperTape& tape = m_engine.tape();
    const std::array<std::uint64_t, 3> counters{tape.rowsAppended(), tape.rowsRemovedFromTop(),
                                                tape.resetGeneration()};
    if (m_scrollDue || counters != m_tapeAtScroll) {
        m_gridTape->verticalScrollBar()->setValue(tape.firstVisibleRow());
        m_tapeAtScroll = counters;
        m_scrollDue = false;
    }
}

void FormCalc::mnu_File_Click(int index)
{
    switch (index) {
    case FILE_NEW: newTape(); break;
    case FILE_SAVE: saveTape(); break;
    case FILE_SAVE_AS: saveTapeAs(); break;
    case FILE_EXIT: close(); break;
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
    default: break;
    }
}

void FormCalc::mnu_View_Click(int index)
{
    switch (index) {
    case VIEW_TAPE_VISIBLE: {
        // The check mark is the state: the action may already have flipped it when it was clicked.
        const bool visible = m_client->width() < TwipsToPixels(TapePanelPlace.left + TapePanelPlace.width);
        applyTapeVisibility(visible);
        m_viewItems[VIEW_TAPE_VISIBLE]->setChecked(visible);
        m_settings.WriteTapeVisible(visible);
        break;
    }
    case VIEW_TAPE_FONT: chooseTapeFont(); break;
    case VIEW_FLOATING:
    case VIEW_FIXED2:
    case VIEW_FIXED4: chooseNumberFormat(index - VIEW_FLOATING); break;
    default: break;
    }
}

void FormCalc::newTape()
{
    m_engine.newTape();
    m_tapeFileName.clear();
    setWindowTitle(MainTitle());
    refresh();
}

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
    const std::optional<QFont> chosen = m_dialogs.chooseFont(this, m_gridTape->font());
    if (!chosen)
        return;
    double points = chosen->pointSizeF();
    if (points <= 0 && chosen->pixelSize() > 0)
        points = chosen->pixelSize() * 72.0 / logicalDpiY();
    // Qt's font dialog offers every size; the tape keeps to the sizes it was laid out for.
    points = std::clamp(points, double(FontSizeMin), double(FontSizeMax));
    const QFont font = LegacyFont(chosen->family(), points, chosen->bold(), chosen->italic());
    setTapeFont(font);
    m_settings.WriteTapeFont(font.bold(), font.italic(), font.pointSizeF(), font.family().toStdString());
    layoutTape();
}

std::string FormCalc::selectedTapeText() const
{
    int first = 0;
    int last = 0;
    const QModelIndexList rows = m_gridTape->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        first = last = rows.front().row();
        for (const QModelIndex& row : rows) {
            first = std::min(first, row.row());
            last = std::max(last, row.row());
        }
    }
    return m_engine.tape().GetTapeText(first, last);
}

void FormCalc::copyTape()
{
    const std::string text = selectedTapeText();
    if (text.empty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

void FormCalc::pasteIntoCalculator()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QByteArray utf8 = text.toUtf8();
    actOn(m_engine.paste(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                         PasteAddWhereOf(m_pasteAddWhere), m_pasteAddWhat));
}

void FormCalc::copyResult()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_engine.displayCaption()));
}

void FormCalc::pasteOptions()
{
    m_formOptions->Fill(m_pasteAddWhere, m_pasteAddWhat, TapeLength());
    if (m_dialogs.runModal(m_formOptions) != QDialog::Accepted)
        return;
    m_pasteAddWhere = std::max(0, m_formOptions->pasteAddWhere());
    m_pasteAddWhat = std::max(0, m_formOptions->pasteAddWhat());
    const int tapeLength = m_formOptions->TapeLength();
    m_settings.WritePasteOptions(tapeLength, m_pasteAddWhere, m_pasteAddWhat);
    m_engine.tape().SetTapeLength(tapeLength);
    refresh();
}

void FormCalc::saveTape()
{
    if (m_tapeFileName.isEmpty())
        saveTapeAs();
    else
        SaveTapeFile(m_tapeFileName);
}

void FormCalc::saveTapeAs()
{
    SaveFileRequest request;
    request.title = QStringLiteral("Save Tape As");
    request.proposedPath = m_tapeFileName.isEmpty() ? QStringLiteral("TAPEFILE.TAP") : m_tapeFileName;
    request.filters = {QStringLiteral("Tape Files (*.tap)"), QStringLiteral("Text Files (*.txt)")};
    request.defaultSuffix = QStringLiteral("TAP");
    const std::optional<QString> path = m_dialogs.chooseSaveFile(this, request);
    if (!path || path->isEmpty())
        return;
    // The name and the caption change only once the file really holds the tape.
    if (!SaveTapeFile(*path))
        return;
    m_tapeFileName = *path;
    setWindowTitle(MainTitle() + QStringLiteral(" - (") + m_tapeFileName + QStringLiteral(")"));
}

bool FormCalc::SaveTapeFile(const QString& path)
{
    const std::string text = selectedTapeText();
    const std::optional<std::string> failure =
        WriteFileAtomically(QFile::encodeName(path).toStdString(), text);
    if (!failure)
        return true;
    m_dialogs.showMessage(this, MainTitle(),
                          QStringLiteral("The tape could not be saved to %1.\n\n%2")
                              .arg(QDir::toNativeSeparators(path), QString::fromStdString(*failure)),
                          MessageKind::Warning);
    return false;
}

void FormCalc::refreshNumLock()
{
    const std::optional<bool> on = ReadNumLock();
    QPalette palette = m_numLockState->palette();
    if (!on) {
        m_numLockState->setText(QStringLiteral("?"));
        m_numLockState->setAccessibleDescription(QStringLiteral("Num Lock state unknown"));
        palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    } else {
        m_numLockState->setText(QStringLiteral("NUM"));
        m_numLockState->setAccessibleDescription(*on ? QStringLiteral("Num Lock on")
                                                     : QStringLiteral("Num Lock off"));
        palette.setColor(QPalette::WindowText, *on ? QColor(0, 160, 0) : QColor(160, 160, 160));
    }
    m_numLockState->setPalette(palette);
    m_numLockState->setToolTip(m_numLockState->accessibleDescription());
}

void FormCalc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshNumLock();
    QMainWindow::changeEvent(event);
}

void FormCalc::closeEvent(QCloseEvent* event)
{
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QPoint main = frameGeometry().topLeft();
    const QPoint options = m_formOptions->frameGeometry().topLeft();
    m_settings.WriteWindowPositions(normal, PixelsToTwips(main.x()), PixelsToTwips(main.y()),
                                    PixelsToTwips(options.x()), PixelsToTwips(options.y()));
    QMainWindow::closeEvent(event);
}

} // namespace qwerl
