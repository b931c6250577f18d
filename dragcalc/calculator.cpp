#include "dragcalc/calculator.h"

#include "common/ui/dialogs.h"
#include "common/ui/geometry.h"
#include "common/ui/legacyfont.h"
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
#include <string_view>
#include <vector>

namespace {

const QColor WindowBlue(192, 192, 255);
const QColor FrameGrey(192, 192, 192);
const QColor MemoryGrey(224, 224, 224);
const QColor Skin(255, 219, 172);

// The note's prompt, asked with the calculator's title.
const QString NotePrompt = QStringLiteral("Enter Note: ");

// The memory list is shorter while the trace list shows below it.
constexpr int MemoryHeightWithTrace = 810;
constexpr int MemoryHeightAlone = 2000;

QString Caption(const char* text) { return QString::fromLatin1(text); }

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The dialogs' message kind that shows the engine's message icon.
qwerl::MessageKind MessageKindOf(qwerl::DragMessageKind kind)
{
    switch (kind) {
    case qwerl::DragMessageKind::Exclamation:
        return qwerl::MessageKind::Warning;
    }
    return qwerl::MessageKind::Warning;
}

// The caption as a screen reader should say it: without the mnemonic's "&".
QString Spoken(const QString& caption)
{
    QString text = caption;
    return text.remove(QLatin1Char('&'));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                        const QFont& font)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(font);
    button->setAccessibleName(Spoken(caption));
    return button;
}

void SetBackground(QWidget* widget, const QColor& color, QPalette::ColorRole role = QPalette::Window)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The window icon: a pocket calculator with a display and a grid of keys.
QIcon PocketCalculatorIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(64, 64, 80));
    painter.drawRoundedRect(QRectF(4.5, 0.5, 23, 31), 3, 3);
    painter.setBrush(QColor(170, 210, 170));
    painter.drawRect(QRectF(7.5, 3.5, 17, 7));
    painter.setPen(QColor(0, 64, 0));
    painter.drawLine(QPointF(18, 8), QPointF(23, 8));
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            painter.setBrush(column == 3 ? QColor(255, 160, 64) : QColor(230, 230, 230));
            painter.drawRect(QRectF(7.5 + column * 4.5, 13 + row * 4.5, 3.5, 3.5));
        }
    }
    return QIcon(pixmap);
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
    hand.addRoundedRect(QRectF(1.5, 10.5, 18, 5), 2.5, 2.5);   // index finger
    hand.addRoundedRect(QRectF(14.5, 8.5, 12, 16), 3, 3);      // back of the hand
    hand.addRoundedRect(QRectF(16.5, 5.5, 6, 5), 2.5, 2.5);    // thumb
    painter.drawPath(hand.simplified());
    for (int i = 0; i < 3; ++i)                                 // folded fingers
        painter.drawRoundedRect(QRectF(10.5 + i, 15.5 + i * 3, 6 - i, 3), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(26.5, 7.5, 4, 18));                 // cuff
    return image;
}

// Brings the list widget in line with the engine's list and selection without echoing the change
// back to the engine.
void ShowList(QListWidget* list, const std::vector<std::string>& entries, int selection)
{
    const QSignalBlocker blocker(list);
    const int size = static_cast<int>(entries.size());
    bool samePrefix = list->count() <= size;
    for (int i = 0; samePrefix && i < list->count(); ++i)
        samePrefix = list->item(i)->text() == QString::fromStdString(entries[static_cast<std::size_t>(i)]);
    if (!samePrefix)
        list->clear();
    for (int i = list->count(); i < size; ++i)
        list->addItem(QString::fromStdString(entries[static_cast<std::size_t>(i)]));
    if (selection < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else if (list->currentRow() != selection || !list->item(selection)->isSelected()) {
        list->setCurrentRow(selection);
        list->scrollToItem(list->item(selection));
    }
}

} // namespace

Calculator::Calculator(qwerl::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint
                              // Above all other windows from the first show; set before the window
                              // exists, so it is neither moved, resized nor activated for it.
                              | Qt::WindowStaysOnTopHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("Drag and Drop Calculator"));
    setWindowIcon(PocketCalculatorIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(qwerl::LegacyFont(QStringLiteral("System"), 9.75));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(qwerl::TwipsSize(5760, 3390));
    SetBackground(client, WindowBlue);
    setCentralWidget(client);

    const QFont keyFont = qwerl::LegacyFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    const QFont clearFont = qwerl::LegacyFont(QStringLiteral("MS Sans Serif"), 12, true);
    const QFont systemFont = qwerl::LegacyFont(QStringLiteral("System"), 9.75);
    const QFont dialogFont = QApplication::font("QPushButton");
    const QFont smallSerif = qwerl::LegacyFont(QStringLiteral("MS Serif"), 8.25, true);

    m_readout = new QLabel(QString::fromStdString(m_engine.state().display), client);
    m_readout->setObjectName(QStringLiteral("Readout"));
    m_readout->setGeometry(qwerl::TwipsRect(300, 120, 2655, 375));
    m_readout->setTextFormat(Qt::PlainText);
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_readout->setFont(qwerl::LegacyFont(QStringLiteral("MS Sans Serif"), 12, true));
    {
        QPalette palette = m_readout->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        m_readout->setPalette(palette);
        m_readout->setAutoFillBackground(true);
    }
    // The label's text is what a screen reader reads as its name; the description says what it is.
    m_readout->setAccessibleDescription(QStringLiteral("Display; drag it with the right mouse button"));
    m_readout->setContextMenuPolicy(Qt::NoContextMenu);

    static constexpr const char* NumberNames[10] = {"number_0", "number_1", "number_2", "number_3", "number_4",
                                                    "number_5", "number_6", "number_7", "number_8", "number_9"};
    static constexpr int KeyColumns[3] = {240, 720, 1200};
    static constexpr int KeyRows[3] = {1680, 1200, 720}; // 1-3, 4-6, 7-9
    for (int digit = 1; digit <= 9; ++digit) {
        const QRect place = qwerl::TwipsRect(KeyColumns[(digit - 1) % 3], KeyRows[(digit - 1) / 3], 495, 495);
        m_number[digit] = MakeButton(client, NumberNames[digit], QString::number(digit), place, keyFont);
    }
    m_number[0] = MakeButton(client, NumberNames[0], QStringLiteral("0"), qwerl::TwipsRect(240, 2280, 855, 375),
                             keyFont);
    m_decimal = MakeButton(client, "Decimal", QStringLiteral("."), qwerl::TwipsRect(1320, 2280, 375, 360), keyFont);
    m_cancel = MakeButton(client, "Cancel", QStringLiteral("C"), qwerl::TwipsRect(2040, 720, 495, 495), clearFont);
    m_cancelEntry = MakeButton(client, "CancelEntry", QStringLiteral("CE"), qwerl::TwipsRect(2520, 720, 495, 495),
                               clearFont);

    struct OperatorKey {
        const char* name;
        const char* caption;
        QRect place;
        const QFont* font;
    };
    const OperatorKey operators[5] = {
        {"Operator_0", "/", qwerl::TwipsRect(2520, 1200, 495, 495), &systemFont},
        {"Operator_1", "+", qwerl::TwipsRect(2040, 1680, 495, 495), &keyFont},
        {"Operator_2", "X", qwerl::TwipsRect(2040, 1200, 495, 495), &systemFont},
        {"Operator_3", "-", qwerl::TwipsRect(2520, 1680, 495, 495), &keyFont},
        {"Operator_4", "=", qwerl::TwipsRect(1920, 2280, 615, 375), &keyFont},
    };
    for (int i = 0; i < 5; ++i) {
        const OperatorKey& key = operators[i];
        m_operator[i] = MakeButton(client, key.name, Caption(key.caption), key.place, *key.font);
    }
    // A screen reader reads a symbol as punctuation, or not at all: these keys say what they do.
    m_decimal->setAccessibleName(QStringLiteral("Decimal point"));
    m_operator[0]->setAccessibleName(QStringLiteral("Divide"));
    m_operator[1]->setAccessibleName(QStringLiteral("Add"));
    m_operator[2]->setAccessibleName(QStringLiteral("Multiply"));
    m_operator[3]->setAccessibleName(QStringLiteral("Subtract"));
    m_operator[4]->setAccessibleName(QStringLiteral("Equals"));

    m_byby = MakeButton(client, "byby", QStringLiteral("&Exit"), qwerl::TwipsRect(2580, 2640, 735, 375), dialogFont);
    m_past = MakeButton(client, "past", QStringLiteral("&Paste"), qwerl::TwipsRect(60, 2880, 855, 375), dialogFont);
    m_cop = MakeButton(client, "cop", QStringLiteral("&Copy"), qwerl::TwipsRect(960, 2880, 915, 375), dialogFont);

    m_list1 = new QListWidget(client);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setGeometry(qwerl::TwipsRect(3600, 180, 1935, 1980));
    m_list1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list1->setAccessibleName(QStringLiteral("Memory"));
    m_list1->setAccessibleDescription(QStringLiteral("Drop values here with the right mouse button"));
    SetBackground(m_list1, MemoryGrey, QPalette::Base);
    m_list1->setContextMenuPolicy(Qt::NoContextMenu);
    m_list1->viewport()->setContextMenuPolicy(Qt::NoContextMenu);

    m_list2 = new QListWidget(client);
    m_list2->setObjectName(QStringLiteral("List2"));
    m_list2->setGeometry(qwerl::TwipsRect(3600, 1080, 1935, 1200));
    m_list2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list2->setAccessibleName(QStringLiteral("Trace"));
    m_list2->hide();

    m_command5 = MakeButton(client, "Command5", QStringLiteral("&Delete"), qwerl::TwipsRect(3660, 0, 675, 195),
                            smallSerif);
    m_command1 = MakeButton(client, "Command1", QStringLiteral("&Trace"), qwerl::TwipsRect(4860, 0, 555, 195),
                            smallSerif);
    m_command2 = MakeButton(client, "Command2", QStringLiteral("&Note"), qwerl::TwipsRect(3660, 2280, 495, 195),
                            smallSerif);
    m_command2->hide();

    m_frame1 = new QGroupBox(QStringLiteral("Math"), client);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(qwerl::TwipsRect(3600, 2640, 1935, 615));
    m_frame1->setAccessibleName(QStringLiteral("Math"));
    SetBackground(m_frame1, FrameGrey);
    m_command10 = MakeButton(m_frame1, "Command10", QStringLiteral("sq"), qwerl::TwipsRect(0, 360, 495, 255),
                             dialogFont);
    m_command7 = MakeButton(m_frame1, "Command7", QStringLiteral("sqr"), qwerl::TwipsRect(480, 360, 495, 255),
                            dialogFont);
    m_command8 = MakeButton(m_frame1, "Command8", QStringLiteral("abs"), qwerl::TwipsRect(960, 360, 495, 255),
                            dialogFont);
    m_command9 = MakeButton(m_frame1, "Command9", QStringLiteral("int"), qwerl::TwipsRect(1440, 360, 495, 255),
                            dialogFont);
    m_command10->setAccessibleDescription(QStringLiteral("Square"));
    m_command7->setAccessibleDescription(QStringLiteral("Square root"));
    m_command8->setAccessibleDescription(QStringLiteral("Absolute value"));
    m_command9->setAccessibleDescription(QStringLiteral("Round down to a whole number"));

    QMenu* menufile = menuBar()->addMenu(QStringLiteral("&File"));
    menufile->setObjectName(QStringLiteral("menufile"));
    QAction* menuexit = menufile->addAction(QStringLiteral("&Exit"));
    menuexit->setObjectName(QStringLiteral("menuexit"));
    QAction* menuabout = menufile->addAction(QStringLiteral("About"));
    menuabout->setObjectName(QStringLiteral("menuabout"));

    // Fixed size: the client area below the menu bar, nothing to resize.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const std::array<QWidget*, 30> tabOrder = {
        m_cancel,      m_cancelEntry, m_operator[1], m_operator[3], m_number[7], m_number[8], m_operator[0],
        m_operator[4], m_byby,        m_number[4],   m_number[2],   m_number[1], m_number[0], m_decimal,
        m_number[9],   m_number[5],   m_number[6],   m_number[3],   m_operator[2], m_list1,   m_cop,
        m_past,        m_command5,    m_command7,    m_command8,    m_command9,  m_command10, m_list2,
        m_command1,    m_command2};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (int digit = 0; digit <= 9; ++digit) {
        connect(m_number[digit], &QPushButton::clicked, this,
                [this, digit] { afterKey(m_engine.PressDigit(digit)); });
    }
    for (QPushButton* key : m_operator) {
        const qwerl::DragOperator op = *qwerl::OperatorOfCaption(key->text().toStdString());
        connect(key, &QPushButton::clicked, this, [this, op] { afterKey(m_engine.PressOperator(op)); });
    }
    auto onClick = [this](QPushButton* button, qwerl::DragOutcome (qwerl::DragEngine::*operation)()) {
        connect(button, &QPushButton::clicked, this, [this, operation] { afterKey((m_engine.*operation)()); });
    };
    onClick(m_decimal, &qwerl::DragEngine::PressPoint);
    onClick(m_cancel, &qwerl::DragEngine::ClearAll);
    onClick(m_cancelEntry, &qwerl::DragEngine::ClearEntry);
    onClick(m_command10, &qwerl::DragEngine::SquareDisplay);
    onClick(m_command7, &qwerl::DragEngine::SquareRootDisplay);
    onClick(m_command8, &qwerl::DragEngine::AbsDisplay);
    onClick(m_command9, &qwerl::DragEngine::IntDisplay);
    onClick(m_command5, &qwerl::DragEngine::DeleteMemoryEntry);
    connect(m_cop, &QPushButton::clicked, this, [this] { cop_Click(); });
    connect(m_past, &QPushButton::clicked, this, [this] { past_Click(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_byby, &QPushButton::clicked, this, [this] { close(); });
    connect(menuexit, &QAction::triggered, this, [this] { close(); });
    connect(menuabout, &QAction::triggered, this, [this] { emit aboutRequested(); });

    // The list already shows the selection the user made; only the outcome is left to act on.
    connect(m_list1, &QListWidget::currentRowChanged, this,
            [this](int row) { actOn(m_engine.SelectMemoryEntry(row)); });
    connect(m_list2, &QListWidget::currentRowChanged, this,
            [this](int row) { actOn(m_engine.SelectTraceEntry(row)); });

    // The right button drags; the display carries its text, the memory list the entry selected when
    // the drag starts. The list's viewport is what receives its mouse and drag events.
    const QImage hand = HandPointingLeft();
    new qwerl::RightButtonDrag(
        m_readout, [this] { return QString::fromStdString(m_engine.state().display); }, QPixmap::fromImage(hand));
    new qwerl::RightButtonDrag(
        m_list1->viewport(), [this] { return QString::fromStdString(m_engine.SelectedMemoryText()); },
        QPixmap::fromImage(hand.mirrored(true, false)));
    new qwerl::ValueDropTarget(m_readout, [this](const QString& value) { Readout_DragDrop(value); });
    new qwerl::ValueDropTarget(m_list1->viewport(), [this](const QString& value) { List1_DragDrop(value); });
}

Calculator::~Calculator() = default;

void Calculator::Readout_DragDrop(const QString& value)
{
    afterKey(m_engine.DropOnDisplay(value.toStdString()));
}

void Calculator::List1_DragDrop(const QString& value)
{
    afterKey(m_engine.DropOnMemory(value.toStdString()));
}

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
    const QString note = m_dialogs.askText(this, Text(qwerl::DragEngine::AppTitle), NotePrompt);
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
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard != nullptr ? clipboard->text() : QString();
    afterKey(m_engine.PasteDisplay(text.toStdString()));
}

void Calculator::actOn(const qwerl::DragOutcome& outcome)
{
    switch (outcome.action) {
    case qwerl::DragOutcome::Action::Nothing:
        break;
    case qwerl::DragOutcome::Action::Beep:
        QApplication::beep();
        break;
    case qwerl::DragOutcome::Action::Message:
        m_dialogs.showMessage(this, Text(outcome.title), Text(outcome.text), MessageKindOf(outcome.kind));
        break;
    }
}

void Calculator::afterKey(const qwerl::DragOutcome& outcome)
{
    actOn(outcome);
    const qwerl::DragState& state = m_engine.state();
    m_readout->setText(QString::fromStdString(state.display));
    ShowList(m_list1, state.memory, state.memorySelection);
    ShowList(m_list2, state.trace, state.traceSelection);
}
