#include "dragcalc/calculator.h"

#include "common/ui/clipboardtext.h"
#include "common/ui/controlrow.h"
#include "common/ui/dialogs.h"
#include "common/ui/fixedcolours.h"
#include "common/ui/geometry.h"
#include "common/ui/legacyfont.h"
#include "common/ui/leftelidedlabel.h"
#include "common/ui/valuedrag.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>

#include <string>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using qwerl::ControlRow;
using qwerl::DragEngine;
using qwerl::DragOperator;
using qwerl::DragOutcome;
using qwerl::RowText;

const QColor WindowBlue(192, 192, 255);
const QColor FrameGrey(192, 192, 192);
const QColor MemoryGrey(224, 224, 224);
const QColor Skin(255, 219, 172);

// The note's prompt, asked with the calculator's title.
const QString NotePrompt = QStringLiteral("Enter Note: ");

// The memory list is shorter while the trace list shows below it.
constexpr int MemoryHeightWithTrace = 810;
constexpr int MemoryHeightAlone = 2000;

constexpr qwerl::TwipsPlace ClientArea{0, 0, 5760, 3390};

constexpr qwerl::ControlFont KeyFont = qwerl::FaceFont("MS Sans Serif", 13.5, true);
constexpr qwerl::ControlFont ClearFont = qwerl::FaceFont("MS Sans Serif", 12, true);
constexpr qwerl::ControlFont SystemFont = qwerl::FaceFont("System", 9.75);
constexpr qwerl::ControlFont SmallSerif = qwerl::FaceFont("MS Serif", 8.25, true);

// What a click on a button does: a key of the engine, or one of the window's own commands.
using Press = DragOutcome (*)(DragEngine&);
enum class Command { Exit, Copy, Paste, Trace, Note };

template <int Digit>
DragOutcome PressDigit(DragEngine& engine)
{
    return engine.PressDigit(Digit);
}
template <DragOperator Op>
DragOutcome PressOperator(DragEngine& engine)
{
    return engine.PressOperator(Op);
}
template <DragOutcome (DragEngine::*Operation)()>
DragOutcome Call(DragEngine& engine)
{
    return (engine.*Operation)();
}

struct ButtonRow {
    ControlRow control;
    std::variant<Press, Command> click;
    // What the button does, for a screen reader, when its caption does not say it.
    std::string_view description = {};
};

// The keypad and the buttons below it, in the order they are made. A screen reader reads a symbol
// as punctuation, or not at all: those keys say what they do.
constexpr ButtonRow KeypadButtons[] = {
    {{"number_1", "1", {240, 1680, 495, 495}, KeyFont}, PressDigit<1>},
    {{"number_2", "2", {720, 1680, 495, 495}, KeyFont}, PressDigit<2>},
    {{"number_3", "3", {1200, 1680, 495, 495}, KeyFont}, PressDigit<3>},
    {{"number_4", "4", {240, 1200, 495, 495}, KeyFont}, PressDigit<4>},
    {{"number_5", "5", {720, 1200, 495, 495}, KeyFont}, PressDigit<5>},
    {{"number_6", "6", {1200, 1200, 495, 495}, KeyFont}, PressDigit<6>},
    {{"number_7", "7", {240, 720, 495, 495}, KeyFont}, PressDigit<7>},
    {{"number_8", "8", {720, 720, 495, 495}, KeyFont}, PressDigit<8>},
    {{"number_9", "9", {1200, 720, 495, 495}, KeyFont}, PressDigit<9>},
    {{"number_0", "0", {240, 2280, 855, 375}, KeyFont}, PressDigit<0>},
    {{"Decimal", ".", {1320, 2280, 375, 360}, KeyFont, "Decimal point"},
     Call<&DragEngine::PressPoint>},
    {{"Cancel", "C", {2040, 720, 495, 495}, ClearFont}, Call<&DragEngine::ClearAll>},
    {{"CancelEntry", "CE", {2520, 720, 495, 495}, ClearFont}, Call<&DragEngine::ClearEntry>},
    {{"Operator_0", "/", {2520, 1200, 495, 495}, SystemFont, "Divide"},
     PressOperator<DragOperator::OP_DIVIDE>},
    {{"Operator_1", "+", {2040, 1680, 495, 495}, KeyFont, "Add"},
     PressOperator<DragOperator::OP_ADD>},
    {{"Operator_2", "X", {2040, 1200, 495, 495}, SystemFont, "Multiply"},
     PressOperator<DragOperator::OP_MULTIPLY>},
    {{"Operator_3", "-", {2520, 1680, 495, 495}, KeyFont, "Subtract"},
     PressOperator<DragOperator::OP_SUBTRACT>},
    {{"Operator_4", "=", {1920, 2280, 615, 375}, KeyFont, "Equals"},
     PressOperator<DragOperator::OP_EQUALS>},
    {{"byby", "&Exit", {2580, 2640, 735, 375}, qwerl::DialogFont}, Command::Exit},
    {{"past", "&Paste", {60, 2880, 855, 375}, qwerl::DialogFont}, Command::Paste},
    {{"cop", "&Copy", {960, 2880, 915, 375}, qwerl::DialogFont}, Command::Copy},
};

constexpr ControlRow ReadoutRow{"Readout",
                                "0.",
                                {300, 120, 2655, 375},
                                qwerl::FaceFont("MS Sans Serif", 12, true)};
constexpr ControlRow MemoryRow{"List1", "", {3600, 180, 1935, 1980}, qwerl::WindowFont, "Memory"};
constexpr ControlRow TraceRow{"List2", "", {3600, 1080, 1935, 1200}, qwerl::WindowFont, "Trace"};

// The buttons over and under the lists, made after them.
constexpr ButtonRow ListButtons[] = {
    {{"Command5", "&Delete", {3660, 0, 675, 195}, SmallSerif},
     Call<&DragEngine::DeleteMemoryEntry>},
    {{"Command1", "&Trace", {4860, 0, 555, 195}, SmallSerif}, Command::Trace},
    {{"Command2", "&Note", {3660, 2280, 495, 195}, SmallSerif}, Command::Note},
};

constexpr ControlRow MathRow{"Frame1", "Math", {3600, 2640, 1935, 615}, qwerl::WindowFont, "Math"};

// The functions, inside the frame "Math".
constexpr ButtonRow MathButtons[] = {
    {{"Command10", "sq", {0, 360, 495, 255}, qwerl::DialogFont},
     Call<&DragEngine::SquareDisplay>,
     "Square"},
    {{"Command7", "sqr", {480, 360, 495, 255}, qwerl::DialogFont},
     Call<&DragEngine::SquareRootDisplay>,
     "Square root"},
    {{"Command8", "abs", {960, 360, 495, 255}, qwerl::DialogFont},
     Call<&DragEngine::AbsDisplay>,
     "Absolute value"},
    {{"Command9", "int", {1440, 360, 495, 255}, qwerl::DialogFont},
     Call<&DragEngine::IntDisplay>,
     "Round down to a whole number"},
};

// The order the Tab key walks the controls.
constexpr std::string_view TabOrder[] = {"Cancel",   "CancelEntry", "Operator_1", "Operator_3",
                                         "number_7", "number_8",    "Operator_0", "Operator_4",
                                         "byby",     "number_4",    "number_2",   "number_1",
                                         "number_0", "Decimal",     "number_9",   "number_5",
                                         "number_6", "number_3",    "Operator_2", "List1",
                                         "cop",      "past",        "Command5",   "Command7",
                                         "Command8", "Command9",    "Command10",  "List2",
                                         "Command1", "Command2"};

void SetTabOrder(QWidget* client)
{
    QWidget* previous = nullptr;
    for (const std::string_view name : TabOrder) {
        QWidget* next = client->findChild<QWidget*>(RowText(name));
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// The dialogs' message kind that shows the engine's message icon.
qwerl::MessageKind MessageKindOf(qwerl::DragMessageKind kind)
{
    switch (kind) {
    case qwerl::DragMessageKind::Exclamation: return qwerl::MessageKind::Warning;
    }
    return qwerl::MessageKind::Warning;
}

QListWidget* MakeList(QWidget* parent, const ControlRow& row)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(RowText(row.name));
    list->setGeometry(row.place.rect());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAccessibleName(RowText(row.spoken));
    return list;
}

// The display's drag icon: a hand with its index finger pointing left, a cuff at the wrist.
QImage HandPointingLeft()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Skin);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(1.5, 10.5, 18, 5), 2.5, 2.5); // index finger
    hand.addRoundedRect(QRectF(14.5, 8.5, 12, 16), 3, 3);    // back of the hand
    hand.addRoundedRect(QRectF(16.5, 5.5, 6, 5), 2.5, 2.5);  // thumb
    painter.drawPath(hand.simplified());
    for (int i = 0; i < 3; ++i) // folded fingers
        painter.drawRoundedRect(QRectF(10.5 + i, 15.5 + i * 3, 6 - i, 3), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(26.5, 7.5, 4, 18)); // cuff
    return image;
}

// Brings the list widget in line with the engine's list and selection without echoing the change
// back to the engine. Returns whether entries were added.
bool ShowList(QListWidget* list, const std::vector<std::string>& entries, int selection)
{
    const QSignalBlocker blocker(list);
    const int size = static_cast<int>(entries.size());
    bool samePrefix = list->count() <= size;
    for (int i = 0; samePrefix && i < list->count(); ++i)
        samePrefix =
            list->item(i)->text() == QString::fromStdString(entries[static_cast<std::size_t>(i)]);
    if (!samePrefix)
        list->clear();
    const bool added = list->count() < size;
    for (int i = list->count(); i < size; ++i)
        list->addItem(QString::fromStdString(entries[static_cast<std::size_t>(i)]));
    if (selection < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else if (list->currentRow() != selection || !list->item(selection)->isSelected()) {
        list->setCurrentRow(selection);
        list->scrollToItem(list->item(selection));
    }
    return added;
}

} // namespace

namespace qwerl {

Calculator::Calculator(qwerl::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint
                              // Above all other windows from the first show; set before the window
                              // exists, so it is neither moved, resized nor activated for it.
                              | Qt::WindowStaysOnTopHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("Drag and Drop Calculator"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(qwerl::LegacyFont(QStringLiteral("System"), 9.75));

    buildControls();
    buildMenu();
    // Fixed size: the client area below the menu bar, nothing to resize.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetTabOrder(centralWidget());

    // The list already shows the selection the user made; only the outcome is left to act on.
    connect(m_list1, &QListWidget::currentRowChanged, this,
            [this](int row) { actOn(m_engine.SelectMemoryEntry(row)); });
    connect(m_list2, &QListWidget::currentRowChanged, this,
            [this](int row) { actOn(m_engine.SelectTraceEntry(row)); });
    wireDragAndDrop();
}

Calculator::~Calculator() = default;

void Calculator::buildControls()
{
    // Each button of a table, wired to its engine key or to the window's own command.
    const auto makeButtons = [this](QWidget* area, std::span<const ButtonRow> rows) {
        for (const ButtonRow& row : rows) {
            // Outside a dialog Qt's buttons answer only Space; Return and Enter press the focused
            // one too.
            QPushButton* button = qwerl::MakeButton(area, row.control, {.autoDefault = true});
            if (!row.description.empty())
                button->setAccessibleDescription(RowText(row.description));
            if (const Press* press = std::get_if<Press>(&row.click)) {
                connect(button, &QPushButton::clicked, this,
                        [this, key = *press] { afterKey(key(m_engine)); });
                continue;
            }
            void (Calculator::*command)() = nullptr;
            switch (std::get<Command>(row.click)) {
            case Command::Exit: command = &Calculator::byby_Click; break;
            case Command::Copy: command = &Calculator::cop_Click; break;
            case Command::Paste: command = &Calculator::past_Click; break;
            case Command::Trace: command = &Calculator::Command1_Click; break;
            case Command::Note: command = &Calculator::Command2_Click; break;
            }
            connect(button, &QPushButton::clicked, this, command);
        }
    };

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(ClientArea.rect().size());
    qwerl::SetFixedColours(client, WindowBlue, Qt::black);
    setCentralWidget(client);

    // A dropped sentence runs wider than the display: its end shows, after "…".
    m_readout = qwerl::MakeReadout(client, ReadoutRow,
                                   QStringLiteral("Display; drag it with the right mouse button"));
    m_readout->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_readout->setContextMenuPolicy(Qt::NoContextMenu);

    makeButtons(client, KeypadButtons);

    m_list1 = MakeList(client, MemoryRow);
    m_list1->setAccessibleDescription(
        QStringLiteral("Drop values here with the right mouse button"));
    qwerl::SetFixedBaseColours(m_list1, MemoryGrey, Qt::black);
    m_list1->setContextMenuPolicy(Qt::NoContextMenu);
    m_list1->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    m_list2 = MakeList(client, TraceRow);
    m_list2->hide();

    makeButtons(client, ListButtons);
    m_command2 =
        client->findChild<QPushButton*>(QStringLiteral("Command2"), Qt::FindDirectChildrenOnly);
    m_command2->hide();

    auto* frame1 = new QGroupBox(RowText(MathRow.caption), client);
    frame1->setObjectName(RowText(MathRow.name));
    frame1->setGeometry(MathRow.place.rect());
    frame1->setAccessibleName(RowText(MathRow.spoken));
    qwerl::SetFixedColours(frame1, FrameGrey, Qt::black);
    makeButtons(frame1, MathButtons);
}

void Calculator::buildMenu()
{
    QMenu* menufile = menuBar()->addMenu(QStringLiteral("&File"));
    menufile->setObjectName(QStringLiteral("menufile"));
    QAction* menuexit = menufile->addAction(QStringLiteral("&Exit"));
    menuexit->setObjectName(QStringLiteral("menuexit"));
    QAction* menuabout = menufile->addAction(QStringLiteral("About"));
    menuabout->setObjectName(QStringLiteral("menuabout"));
    connect(menuexit, &QAction::triggered, this, &Calculator::byby_Click);
    connect(menuabout, &QAction::triggered, this, [this] { emit aboutRequested(); });
}

void Calculator::wireDragAndDrop()
{
    // The right button drags; the display carries its text, the memory list the entry selected when
    // the drag starts. The list's viewport is what receives its mouse and drag events.
    const QImage hand = HandPointingLeft();
    new qwerl::RightButtonDrag(
        m_readout, [this] { return QString::fromStdString(m_engine.state().display); },
        QPixmap::fromImage(hand));
    new qwerl::RightButtonDrag(
        m_list1->viewport(),
        [this] { return QString::fromStdString(m_engine.SelectedMemoryText()); },
        QPixmap::fromImage(hand.mirrored(true, false)));
    new qwerl::ValueDropTarget(m_readout,
                               [this](const QString& value) { Readout_DragDrop(value); });
    new qwerl::ValueDropTarget(m_list1->viewport(),
                               [this](const QString& value) { List1_DragDrop(value); });
}

void Calculator::Readout_DragDrop(const QString& value)
{
    afterKey(m_engine.DropOnDisplay(value.toStdString()));
}

void Calculator::List1_DragDrop(const QString& value)
{
    afterKey(m_engine.DropOnMemory(value.toStdString()));
}

void Calculator::byby_Click() { close(); }

void Calculator::Command1_Click()
{
    const qwerl::DragOutcome outcome = m_engine.ToggleTrace();
    const bool on = m_engine.state().traceOn;
    const QRect memory = m_list1->geometry();
    m_list1->setGeometry(memory.x(), memory.y(), memory.width(),
                         qwerl::TwipsToPixels(on ? MemoryHeightWithTrace : MemoryHeightAlone));
    m_list2->setVisible(on);
    m_command2->setVisible(on);
    afterKey(outcome);
}

void Calculator::Command2_Click()
{
    const QString note = m_dialogs.askText(this, RowText(DragEngine::AppTitle), NotePrompt);
    afterKey(m_engine.AddNote(note.toStdString()));
}

void Calculator::cop_Click()
{
    const std::string& display = m_engine.state().display;
    if (display.empty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(display));
}

void Calculator::past_Click()
{
    // A text that cannot fit is refused before any of it is decoded: it may be hundreds of
    // megabytes.
    const QByteArray text = ClipboardTextBytes();
    if (static_cast<std::size_t>(text.size()) > DragEngine::LongestTextBytes) {
        afterKey(DragOutcome::Beep());
        return;
    }
    afterKey(m_engine.PasteDisplay(
        DecodedUtf8(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))));
}

void Calculator::actOn(const qwerl::DragOutcome& outcome)
{
    switch (outcome.action) {
    case qwerl::DragOutcome::Action::Nothing: break;
    case qwerl::DragOutcome::Action::Beep: QApplication::beep(); break;
    case qwerl::DragOutcome::Action::Message:
        m_dialogs.showMessage(this, RowText(outcome.title), RowText(outcome.text),
                              MessageKindOf(outcome.kind));
        break;
    }
}

void Calculator::afterKey(const qwerl::DragOutcome& outcome)
{
    actOn(outcome);
    const qwerl::DragState& state = m_engine.state();
    m_readout->setText(QString::fromStdString(state.display));
    ShowList(m_list1, state.memory, state.memorySelection);
    // The newest trace entry scrolls into view, also a note, which leaves the selection where it
    // was.
    if (ShowList(m_list2, state.trace, state.traceSelection))
        m_list2->scrollToItem(m_list2->item(m_list2->count() - 1));
}

} // namespace qwerl
