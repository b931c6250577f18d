#include "rpn/calcrpn.h"

#include "common/ui/controlrow.h"
#include "common/ui/dialogs.h"
#include "common/ui/fixedcolours.h"
#include "common/ui/geometry.h"
#include "common/ui/keypreview.h"
#include "common/ui/keytext.h"
#include "common/ui/leftelidedlabel.h"
#include "rpn/keysymbol.h"
#include "rpn/picturebutton.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <string_view>

namespace qwerl {

namespace {

const QColor CLIENT_COLOUR(192, 192, 255);

// The client area holds every control with the layout's own margin of 120 twips on the right and
// below (the readout ends at 3615 twips, the Enter key at 3495).
constexpr int CLIENT_WIDTH = 3735;
constexpr int CLIENT_HEIGHT = 3615;
constexpr ControlFont CLIENT_FONT = FaceFont("System", 9.75, true);

constexpr ControlRow READOUT{"Readout",
                             "0",
                             {120, 120, 3495, 375},
                             FaceFont("MS Sans Serif", 13.5)};
constexpr ControlRow LABEL_FIX{"LabelFix", "Fix 4", {105, 600, 510, 255}};
// The check box has no caption of its own: the label beside it names it.
constexpr ControlRow FIX_DEC{"FixDec", "", {240, 840, 255, 255}, WindowFont, "Fix 4"};

// A picture button: its spoken name is also its tool tip.
struct PictureKey {
    ControlRow row;
    KeySymbol symbol;
    RpnKey key;
};

constexpr PictureKey PICTURE_KEYS[] = {
    {{"Devide", "", {720, 600, 480, 480}, WindowFont, "Divide"}, KeySymbol::Slash, RpnKey{'/'}},
    {{"Mult", "", {1320, 600, 480, 480}, WindowFont, "Multiply"}, KeySymbol::Asterisk, RpnKey{'*'}},
    {{"Minus", "", {1920, 600, 480, 480}, WindowFont, "Subtract"}, KeySymbol::Minus, RpnKey{'-'}},
    {{"xby1", "", {2520, 600, 480, 480}, WindowFont, "Reciprocal"},
     KeySymbol::Reciprocal,
     RpnKey{'X'}},
    {{"Pi", "", {3120, 600, 480, 480}, WindowFont, "Pi"}, KeySymbol::Pi, RpnKey{'P'}},
    {{"Plus", "", {1920, 1200, 480, 480}, WindowFont, "Add"}, KeySymbol::Plus, RpnKey{'+'}},
    {{"SquareRoot", "", {2520, 1200, 480, 480}, WindowFont, "Square root"},
     KeySymbol::Root,
     RpnKey{'R'}},
    {{"XSquare", "", {3120, 1200, 480, 480}, WindowFont, "Square"}, KeySymbol::Square, RpnKey{'S'}},
    {{"SwapXY", "", {1920, 1800, 480, 480}, WindowFont, "Swap X and Y"},
     KeySymbol::SwapXY,
     RpnKey{'='}},
    {{"Change", "", {2520, 1800, 480, 480}, WindowFont, "Change sign"},
     KeySymbol::PlusMinus,
     RpnKey::KEY_CHANGESIGN},
    {{"Down", "", {2520, 2400, 480, 480}, WindowFont, "Roll down"},
     KeySymbol::DownTriangle,
     RpnKey::KEY_ROLLDOWN},
    {{"Up", "", {3120, 2400, 480, 480}, WindowFont, "Roll up"},
     KeySymbol::UpTriangle,
     RpnKey::KEY_ROLLUP},
    {{"Backspace", "", {2520, 3000, 1080, 480}, WindowFont, "Backspace"},
     KeySymbol::Backspace,
     RpnKey::KEY_BACKSPACE},
};

// A button with a caption. The digits and the point are not Tab stops; LastX and Enter are, in
// that order.
struct CaptionKey {
    ControlRow row;
    RpnKey key;
    Qt::FocusPolicy focus;
};

constexpr CaptionKey CAPTION_KEYS[] = {
    {{"Number_0", "0", {120, 3000, 1080, 480}}, RpnKey{'0'}, Qt::ClickFocus},
    {{"Number_1", "1", {120, 2400, 480, 480}}, RpnKey{'1'}, Qt::ClickFocus},
    {{"Number_2", "2", {720, 2400, 480, 480}}, RpnKey{'2'}, Qt::ClickFocus},
    {{"Number_3", "3", {1320, 2400, 480, 480}}, RpnKey{'3'}, Qt::ClickFocus},
    {{"Number_4", "4", {120, 1800, 480, 480}}, RpnKey{'4'}, Qt::ClickFocus},
    {{"Number_5", "5", {720, 1800, 480, 480}}, RpnKey{'5'}, Qt::ClickFocus},
    {{"Number_6", "6", {1320, 1800, 480, 480}}, RpnKey{'6'}, Qt::ClickFocus},
    {{"Number_7", "7", {120, 1200, 480, 480}}, RpnKey{'7'}, Qt::ClickFocus},
    {{"Number_8", "8", {720, 1200, 480, 480}}, RpnKey{'8'}, Qt::ClickFocus},
    {{"Number_9", "9", {1320, 1200, 480, 480}}, RpnKey{'9'}, Qt::ClickFocus},
    {{"Decimal", ".", {1320, 3000, 480, 480}, WindowFont, "Decimal point"},
     RpnKey{'.'},
     Qt::ClickFocus},
    {{"LastX", "L", {3120, 1800, 495, 495}, WindowFont, "Last X"}, RpnKey{'L'}, Qt::StrongFocus},
    {{"Enter", "Enter", {1920, 2400, 495, 1095}}, RpnKey::KEY_ENTER, Qt::StrongFocus},
};

} // namespace

Calcrpn::Calcrpn(Dialogs& dialogs, QWidget* parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Calcrpn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RPN Calculator"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(TwipsSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    ApplyFont(client, CLIENT_FONT);
    SetFixedColours(client, CLIENT_COLOUR, Qt::black);
    setCentralWidget(client);

    // A long entry runs wider than the readout: its last digits show, after "…".
    m_readout = MakeReadout(client, READOUT,
                            QStringLiteral("Readout: the X register, or the number being typed"));

    MakeLabel(client, LABEL_FIX)->setAlignment(Qt::AlignCenter);

    m_fixDec = new QCheckBox(client);
    m_fixDec->setObjectName(RowText(FIX_DEC.name));
    m_fixDec->setGeometry(FIX_DEC.place.rect());
    m_fixDec->setFocusPolicy(Qt::ClickFocus);
    m_fixDec->setAccessibleName(RowText(FIX_DEC.spoken));
    m_fixDec->setToolTip(QStringLiteral("Show four decimals"));
    connect(m_fixDec, &QCheckBox::toggled, this, [this] { FixDec_Click(); });

    for (const PictureKey& key : PICTURE_KEYS) {
        auto* button = new PictureButton(key.symbol, client);
        button->setObjectName(RowText(key.row.name));
        button->setGeometry(key.row.place.rect());
        button->setAccessibleName(RowText(key.row.spoken));
        button->setToolTip(RowText(key.row.spoken));
        connect(button, &QAbstractButton::clicked, this,
                [this, code = key.key] { PressKey(code); });
    }

    for (const CaptionKey& key : CAPTION_KEYS) {
        QPushButton* button =
            MakeButton(client, key.row,
                       {.focus = key.focus, .autoDefault = false, .narrowToFit = true});
        connect(button, &QPushButton::clicked, this, [this, code = key.key] { PressKey(code); });
        if (key.key == RpnKey{'L'})
            m_lastX = button;
        else if (key.key == RpnKey::KEY_ENTER)
            m_enter = button;
    }
    m_lastX->setToolTip(m_lastX->accessibleName());
    // Drawn as the default button; the Enter key itself is handled on its release below.
    m_enter->setDefault(true);
    setTabOrder(m_lastX, m_enter);

    QAction* menuexit = menuBar()->addAction(QStringLiteral("Exit"));
    menuexit->setObjectName(QStringLiteral("menuexit"));
    connect(menuexit, &QAction::triggered, this, &QWidget::close);

    // Fixed single border: the window is exactly as large as the client area and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(TwipsPoint(1170, 4020));

    new KeyPreview(this, [this](QWidget&, QKeyEvent& key) { return previewKey(key); });

    // The first control in the Tab order holds the focus until a key parks it on Enter.
    m_lastX->setFocus();
}

void Calcrpn::PressKey(RpnKey key)
{
    switch (m_engine.PressKey(key)) {
    case RpnEvent::DivideByZero:
        m_dialogs.showMessage(this, QStringLiteral("ERROR"),
                              QStringLiteral("Attempted Devide by zero."), MessageKind::Warning);
        break;
    case RpnEvent::Overflow:
        m_dialogs.showMessage(this, QStringLiteral("ERROR"), QStringLiteral("Overflow."),
                              MessageKind::Warning);
        break;
    case RpnEvent::None: break;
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
        emit endRequested();
        return;
    }
    if (event.key() == Qt::Key_Backspace) {
        PressKey(RpnKey::KEY_BACKSPACE);
        return;
    }
    const QString text = KeyText(event);
    if (text.size() != 1)
        return;
    if (const std::optional<RpnKey> code = RpnEngine::KeyForCharacter(text.front().unicode()))
        PressKey(*code);
}

void Calcrpn::Form_KeyUp(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: PressKey(RpnKey::KEY_ENTER); break;
    case Qt::Key_PageUp: PressKey(RpnKey::KEY_ROLLUP); break;
    case Qt::Key_PageDown: PressKey(RpnKey::KEY_ROLLDOWN); break;
    default: break;
    }
}

bool Calcrpn::previewKey(const QKeyEvent& key)
{
    if (key.type() == QEvent::ShortcutOverride)
        return false;
    // Tab and Shift+Tab still move between the two Tab stops.
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;

    if (key.type() == QEvent::KeyPress) {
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

} // namespace qwerl
