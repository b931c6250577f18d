#include "launcher/qwerl1.h"

#include "launcher/centerform.h"
#include "launcher/limitedtextedit.h"
#include "common/ui/controlrow.h"
#include "common/ui/dialogs.h"
#include "common/ui/etchedframe.h"
#include "common/ui/fixedcolours.h"
#include "common/ui/framegeometry.h"
#include "common/ui/geometry.h"
#include "common/ui/valuedrag.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>

#include <string_view>

namespace qwerl {

namespace {

// Posted to the launcher once its first expose has been painted.
constexpr QEvent::Type FirstPaintedEvent = QEvent::User;

// A plain widget window reaches a screen reader as a nameless pane; the launcher is a window, and
// is announced as one by its title.
QAccessibleInterface* LauncherAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("qwerl::Qwerl1") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// The drag icon: a sheet of paper with a folded corner and lines of writing.
QPixmap PaperSheetIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({{6, 1}, {20, 1}, {26, 7}, {26, 30}, {6, 30}}));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPolygon(QPolygon({{20, 1}, {20, 7}, {26, 7}}));
    painter.setPen(QColor(0, 0, 128));
    painter.drawLine(9, 6, 17, 6);
    for (int y = 11; y <= 26; y += 3)
        painter.drawLine(9, y, 23, y);
    return pixmap;
}

// The launcher's layout, in creation order; every control lies inside the frame Demo. The buttons
// keep the dialog font: the frame's large bold one would otherwise reach them.
struct LauncherLayout {
    ControlRow demo, command4, command3, command2, picture1, command1, text1, label1;
};
constexpr LauncherLayout LauncherRows{
    {"Demo", " Demo   ", {0, 0, 6675, 3375}, FaceFont("MS Sans Serif", 13.5, true), "Demo"},
    {"Command4", "Tape", {2220, 2700, 915, 375}, DialogFont},
    {"Command3", "Drag n Drop", {3720, 2700, 1275, 375}, DialogFont},
    {"Command2", "Rpn", {1080, 2700, 915, 375}, DialogFont},
    {"Picture1", "", {240, 2520, 555, 615}, WindowFont, "Drag icon"},
    {"Command1", "Done", {5340, 2700, 1215, 435}, DialogFont},
    {"Text1",
     "Try an option.",
     {2820, 360, 3795, 1995},
     FaceFont("MS Sans Serif", 9.75, true),
     "Explanation"},
    {"Label1",
     "Read the text box captions",
     {300, 480, 2355, 1095},
     FaceFont("MS Sans Serif", 13.5, true)},
};

// Outside a dialog Qt's buttons answer only Space; Return and Enter press the focused one too.
constexpr ButtonOptions LauncherButton{.autoDefault = true};

} // namespace

Qwerl1::Qwerl1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("qwerl1"));
    // Once per program: the factory serves every launcher made afterwards.
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(LauncherAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsWindow)
    setWindowTitle(QStringLiteral("Qwerl Demo"));
    // Tall enough for the whole frame, which reaches below the window's design height.
    setFixedSize(TwipsSize(6675, 3375));

    // Load: the launcher centred.
    CenterForm(this);
}

void Qwerl1::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible || m_demo != nullptr)
        return;
    // The controls are made once the window is on the screen: the first text they lay out needs
    // the font database, which the program may be filling on another thread meanwhile.
    emit aboutToCreateControls();
    createControls();
    windowHandle()->installEventFilter(this);
}

void Qwerl1::createControls()
{
    m_demo = new EtchedFrame(RowText(LauncherRows.demo.caption), this);
    PlaceControl(m_demo, LauncherRows.demo);
    SetFixedColours(m_demo, QColor(192, 192, 192), Qt::black);

    m_command4 = MakeButton(m_demo, LauncherRows.command4, LauncherButton);
    m_command3 = MakeButton(m_demo, LauncherRows.command3, LauncherButton);
    m_command2 = MakeButton(m_demo, LauncherRows.command2, LauncherButton);

    m_picture1 = MakeLabel(m_demo, LauncherRows.picture1);
    m_picture1->setPixmap(PaperSheetIcon());
    m_picture1->hide();

    m_command1 = MakeButton(m_demo, LauncherRows.command1, LauncherButton);
    // "Done" ends the program at once, even while a long paste holds every other control.
    KeepReachableDuringProgress(m_command1);

    m_text1 = new LimitedTextEdit(RowText(LauncherRows.text1.caption), m_demo);
    PlaceControl(m_text1, LauncherRows.text1);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text1->setTabChangesFocus(true);
    SetFixedBaseColours(m_text1, Qt::white, Qt::black);

    m_label1 = MakeLabel(m_demo, LauncherRows.label1);
    m_label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label1->setLineWidth(1);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setWordWrap(true);
    SetFixedColours(m_label1, QColor(192, 192, 255), Qt::black);

    setTabOrder(m_text1, m_command1);
    setTabOrder(m_command1, m_command2);
    setTabOrder(m_command2, m_command3);
    setTabOrder(m_command3, m_command4);
    m_text1->setFocus();

    // Right-button drag and drop of the whole text. The viewport is what receives the mouse and
    // drag events; the right button belongs to the drag, so no context menu may claim it.
    QWidget* viewport = m_text1->viewport();
    m_text1->setContextMenuPolicy(Qt::NoContextMenu);
    viewport->setContextMenuPolicy(Qt::NoContextMenu);
    new RightButtonDrag(
        viewport, [this] { return m_text1->toPlainText(); }, m_picture1->pixmap());
    new ValueDropTarget(viewport, [this](const QString& value) { Text1_DragDrop(value); });
    viewport->installEventFilter(this);

    connect(m_command1, &QPushButton::clicked, this, &Qwerl1::Command1_Click);
    connect(m_command4, &QPushButton::clicked, this, &Qwerl1::Command4_Click);
    connect(m_command2, &QPushButton::clicked, this, &Qwerl1::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &Qwerl1::Command3_Click);
    m_demo->show();
}

void Qwerl1::showActive()
{
    show();
    // Before the first show the frame's size is unknown, so the load could centre only the inside.
    CenterForm(this);
    m_centreWhenFramed = !FrameKnown(this);
    raise();
    activateWindow();
}

void Qwerl1::choose(CalculatorChoice calculator)
{
    Q_ASSERT(m_text1 != nullptr);
    switch (calculator) {
    case CalculatorChoice::Tape: Command4_Click(); break;
    case CalculatorChoice::Rpn: Command2_Click(); break;
    case CalculatorChoice::Drag: Command3_Click(); break;
    }
}

void Qwerl1::Text1_DragDrop(const QString& value) { m_text1->insertWhole(value); }

bool Qwerl1::event(QEvent* event)
{
    if (event->type() == FirstPaintedEvent) {
        emit firstPainted();
        return true;
    }
    return QWidget::event(event);
}

void Qwerl1::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit doneRequested();
}

void Qwerl1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_centreWhenFramed && FrameKnown(this)) {
        m_centreWhenFramed = false;
        CenterForm(this);
    }
}

bool Qwerl1::eventFilter(QObject* watched, QEvent* event)
{
    // The first expose paints the launcher at once, and the focus arriving with it repaints the
    // text box through a low-priority update request. firstPainted comes after both: queued once,
    // to run after the window events that came with the expose, then queued at low priority,
    // behind that update.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                QCoreApplication::postEvent(this, new QEvent(FirstPaintedEvent),
                                            Qt::LowEventPriority);
            },
            Qt::QueuedConnection);
    }
    // A left press inside the selection would arm the text box's own drag of the selected text.
    // Placing the cursor first (and leaving the view where it was) makes every left press a plain
    // click: it places the insertion point, and a move from it selects.
    if (watched == m_text1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier)
            && m_text1->textCursor().hasSelection()) {
            const int vertical = m_text1->verticalScrollBar()->value();
            const int horizontal = m_text1->horizontalScrollBar()->value();
            m_text1->setTextCursor(m_text1->cursorForPosition(mouse->position().toPoint()));
            m_text1->verticalScrollBar()->setValue(vertical);
            m_text1->horizontalScrollBar()->setValue(horizontal);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Qwerl1::Command1_Click() { emit doneRequested(); }

void Qwerl1::Command4_Click()
{
    emit tapeRequested();
    m_text1->setPlainText(QStringLiteral("Tape and RPN Calculator are provided as a bonus addon."));
}

void Qwerl1::Command2_Click()
{
    emit rpnRequested();
    m_text1->setPlainText(QStringLiteral("Tape and RPN Calculator are provided as a bonus."));
}

void Qwerl1::Command3_Click()
{
    m_text1->setPlainText(
        QStringLiteral(
            "Use you right mouse button to Drag and drop from the calculator to the text box and back,")
        + QStringLiteral(
            " drag and drop from the calculators display to the list box memory and back."));
    emit dragRequested();
}

} // namespace qwerl
