#include "rpn/calcrpn.h"

#include "common/ui/dialogs.h"
#include "common/ui/endprogram.h"
#include "common/ui/geometry.h"
#include "rpn/keysymbol.h"
#include "common/ui/legacyfont.h"
#include "rpn/picturebutton.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

using qwerl::KeySymbol;
using qwerl::RpnEngine;
using qwerl::RpnEvent;
using qwerl::RpnKey;

namespace {

const QColor CLIENT_COLOUR(192, 192, 255);

// The client area holds every control with the layout's own margin of 120 twips on the right and
// below (the readout ends at 3615 twips, the Enter key at 3495).
constexpr int CLIENT_WIDTH = 3735;
constexpr int CLIENT_HEIGHT = 3615;

struct PictureKey {
    const char* name;
    KeySymbol symbol;
    const char* meaning; // accessible name and tool tip
    RpnKey key;
    int left, top, width, height;
};

constexpr PictureKey PICTURE_KEYS[] = {
    {"Devide", KeySymbol::Slash, "Divide", RpnKey{'/'}, 720, 600, 480, 480},
    {"Mult", KeySymbol::Asterisk, "Multiply", RpnKey{'*'}, 1320, 600, 480, 480},
    {"Minus", KeySymbol::Minus, "Subtract", RpnKey{'-'}, 1920, 600, 480, 480},
    {"xby1", KeySymbol::Reciprocal, "Reciprocal", RpnKey{'X'}, 2520, 600, 480, 480},
    {"Pi", KeySymbol::Pi, "Pi", RpnKey{'P'}, 3120, 600, 480, 480},
    {"Plus", KeySymbol::Plus, "Add", RpnKey{'+'}, 1920, 1200, 480, 480},
    {"SquareRoot", KeySymbol::Root, "Square root", RpnKey{'R'}, 2520, 1200, 480, 480},
    {"XSquare", KeySymbol::Square, "Square", RpnKey{'S'}, 3120, 1200, 480, 480},
    {"SwapXY", KeySymbol::SwapXY, "Swap X and Y", RpnKey{'='}, 1920, 1800, 480, 480},
    {"Change", KeySymbol::PlusMinus, "Change sign", RpnKey::KEY_CHANGESIGN, 2520, 1800, 480, 480},
    {"Down", KeySymbol::DownTriangle, "Roll down", RpnKey::KEY_ROLLDOWN, 2520, 2400, 480, 480},
    {"Up", KeySymbol::UpTriangle, "Roll up", RpnKey::KEY_ROLLUP, 3120, 2400, 480, 480},
    {"Backspace", KeySymbol::Backspace, "Backspace", RpnKey::KEY_BACKSPACE, 2520, 3000, 1080, 480},
};

struct NumberKey {
    int left, top, width, height;
};

// Indexed by digit.
constexpr NumberKey NUMBER_KEYS[10] = {
    {120, 3000, 1080, 480},
    {120, 2400, 480, 480},  {720, 2400, 480, 480},  {1320, 2400, 480, 480},
    {120, 1800, 480, 480},  {720, 1800, 480, 480},  {1320, 1800, 480, 480},
    {120, 1200, 480, 480},  {720, 1200, 480, 480},  {1320, 1200, 480, 480},
};

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                        Qt::FocusPolicy focus)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(focus);
    button->setAutoDefault(false);
    // The installed face may run wider than the one the layout was drawn with: narrow the
    // caption until it fits the key rather than clip it.
    QFont font = button->font();
    const int room = geometry.width() - 6;
    const int needed = QFontMetrics(font).horizontalAdvance(caption);
    if (needed > room) {
        font.setStretch(std::max(50, 100 * room / needed));
        button->setFont(font);
    }
    return button;
}

} // namespace

Calcrpn::Calcrpn(qwerl::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
{
    setObjectName("Calcrpn");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RPN Calculator"));
    setWindowIcon(qwerl::PocketCalculatorIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(qwerl::TwipsSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    client->setFont(qwerl::LegacyFont(QStringLiteral("System"), 9.75, true));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, CLIENT_COLOUR);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    m_readout = new QLabel(QStringLiteral("0"), client);
    m_readout->setObjectName("Readout");
    m_readout->setGeometry(qwerl::TwipsRect(120, 120, 3495, 375));
    m_readout->setTextFormat(Qt::PlainText);
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout->setFont(qwerl::LegacyFont(QStringLiteral("MS Sans Serif"), 13.5));
    QPalette readoutPalette = m_readout->palette();
    readoutPalette.setColor(QPalette::Window, Qt::white);
    readoutPalette.setColor(QPalette::WindowText, Qt::black);
    m_readout->setPalette(readoutPalette);
    m_readout->setAutoFillBackground(true);
    // The text itself is the accessible name; the description says what the number is.
    m_readout->setAccessibleDescription(QStringLiteral("Readout: the X register, or the number being typed"));

    auto* labelFix = new QLabel(QStringLiteral("Fix 4"), client);
    labelFix->setObjectName("LabelFix");
    labelFix->setGeometry(qwerl::TwipsRect(105, 600, 510, 255));
    labelFix->setAlignment(Qt::AlignCenter);

    m_fixDec = new QCheckBox(client);
    m_fixDec->setObjectName("FixDec");
    m_fixDec->setGeometry(qwerl::TwipsRect(240, 840, 255, 255));
    m_fixDec->setFocusPolicy(Qt::ClickFocus);
    m_fixDec->setAccessibleName(QStringLiteral("Fix 4"));
    m_fixDec->setToolTip(QStringLiteral("Show four decimals"));
    connect(m_fixDec, &QCheckBox::toggled, this, [this] { FixDec_Click(); });

    for (const PictureKey& key : PICTURE_KEYS) {
        auto* button = new qwerl::PictureButton(key.symbol, client);
        button->setObjectName(key.name);
        button->setGeometry(qwerl::TwipsRect(key.left, key.top, key.width, key.height));
        button->setAccessibleName(QString::fromLatin1(key.meaning));
        button->setToolTip(QString::fromLatin1(key.meaning));
        const RpnKey code = key.key;
        connect(button, &QAbstractButton::clicked, this, [this, code] { PressKey(code); });
    }

    for (int digit = 0; digit < 10; ++digit) {
        const NumberKey& key = NUMBER_KEYS[digit];
        QPushButton* button = MakeButton(client, QStringLiteral("Number_%1").arg(digit), QString::number(digit),
                                         qwerl::TwipsRect(key.left, key.top, key.width, key.height),
                                         Qt::ClickFocus);
        connect(button, &QPushButton::clicked, this, [this, digit] { PressKey(RpnKey{'0' + digit}); });
    }

    QPushButton* decimal =
        MakeButton(client, QStringLiteral("Decimal"), QStringLiteral("."), qwerl::TwipsRect(1320, 3000, 480, 480), Qt::ClickFocus);
    decimal->setAccessibleName(QStringLiteral("Decimal point"));
    connect(decimal, &QPushButton::clicked, this, [this] { PressKey(RpnKey{'.'}); });

    m_lastX = MakeButton(client, QStringLiteral("LastX"), QStringLiteral("L"), qwerl::TwipsRect(3120, 1800, 495, 495), Qt::StrongFocus);
    m_lastX->setAccessibleName(QStringLiteral("Last X"));
    m_lastX->setToolTip(QStringLiteral("Last X"));
    connect(m_lastX, &QPushButton::clicked, this, [this] { PressKey(RpnKey{'L'}); });

    m_enter = MakeButton(client, QStringLiteral("Enter"), QStringLiteral("Enter"), qwerl::TwipsRect(1920, 2400, 495, 1095), Qt::StrongFocus);
    // Drawn as the default button; the Enter key itself is handled on its release below.
    m_enter->setDefault(true);
    connect(m_enter, &QPushButton::clicked, this, [this] { PressKey(RpnKey::KEY_ENTER); });
    setTabOrder(m_lastX, m_enter);

    QAction* menuexit = menuBar()->addAction(QStringLiteral("Exit"));
    menuexit->setObjectName("menuexit");
    connect(menuexit, &QAction::triggered, this, &QWidget::close);

    // Fixed single border: the window is exactly as large as the client area and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(qwerl::TwipsPoint(1170, 4020));

    // Key preview: this window sees every key before the control that has the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The first control in the Tab order holds the focus until a key parks it on Enter.
    m_lastX->setFocus();
}

void Calcrpn::PressKey(RpnKey key)
{
    switch (m_engine.PressKey(key)) {
    case RpnEvent::DivideByZero:
        m_dialogs.showMessage(this, QStringLiteral("ERROR"), QStringLiteral("Attempted Devide by zero."), qwerl::MessageKind::Warning);
        break;
    case RpnEvent::Overflow:
        m_dialogs.showMessage(this, QStringLiteral("ERROR"), QStringLiteral("Overflow."), qwerl::MessageKind::Warning);
        break;
    case RpnEvent::None:
        break;
    }
    UpdateReadout();
    m_enter->setFocus();
}

void Calcrpn::UpdateReadout()
{
    m_readout->setText(QString::fromStdString(m_engine.ReadoutText(m_readoutFormat)));
}

void Calcrpn::FixDec_Click()
{
    m_readoutFormat = m_fixDec->isChecked() ? std::string(RpnEngine::FIXED_FORMAT) : std::string();
    UpdateReadout();
}

void Calcrpn::Form_KeyPress(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        qwerl::EndProgram();
        return;
    }
    if (event.key() == Qt::Key_Backspace) {
        PressKey(RpnKey::KEY_BACKSPACE);
        return;
    }
    const QString text = event.text();
    if (text.size() != 1)
        return;
    if (const std::optional<RpnKey> code = RpnEngine::KeyForCharacter(text.front().unicode()))
        PressKey(*code);
}

void Calcrpn::Form_KeyUp(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PressKey(RpnKey::KEY_ENTER);
        break;
    case Qt::Key_PageUp:
        PressKey(RpnKey::KEY_ROLLUP);
        break;
    case Qt::Key_PageDown:
        PressKey(RpnKey::KEY_ROLLDOWN);
        break;
    default:
        break;
    }
}

bool Calcrpn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Tab and Shift+Tab still move between the two Tab stops.
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;

    if (event->type() == QEvent::KeyPress) {
        // The key-down is consumed, so no control acts on it (no default button, no Space click).
        if (!key.isAutoRepeat())
            m_keysDown.insert(key.key());
        Form_KeyPress(key);
        return true;
    }
    // A release acts only once per press, and only for a press this window saw: the Enter that
    // closed a message box went down in the box.
    if (!key.isAutoRepeat() && m_keysDown.remove(key.key()))
        Form_KeyUp(key);
    return true;
}

void Calcrpn::changeEvent(QEvent* event)
{
    // Keys that go up while another window is active were never ours to finish.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_keysDown.clear();
    QMainWindow::changeEvent(event);
}
