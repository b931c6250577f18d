#include "app/application.h"

#include "app/fontpreparation.h"
#include "app/terminationwatcher.h"
#include "common/ui/calculatoricon.h"
#include "common/ui/dialogs.h"
#include "common/ui/framegeometry.h"
#include "dragcalc/calculator.h"
#include "launcher/about.h"
#include "launcher/qwerl1.h"
#include "rpn/calcrpn.h"
#include "tape/formcalc.h"
#include "tape/tapesettingsstore.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qwerl {

namespace {

// The calculators asked for at start wait for the launcher's frame at most FrameWaitMs, and until
// it has not moved for SettleMs.
constexpr int FrameWaitMs = 1000;
constexpr int SettleMs = 150;

// The calculator held in `window`, loaded first by `load` if it is not (its constructor is its
// load). Closing it unloads it, so the next show loads it afresh from its load values.
template <class Window, class Load>
Window* Loaded(OwnedWindow<Window>& window, Load load)
{
    if (!window) {
        window.reset(load());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

// Shows a calculator window not modal and brings it forward, from the task bar too.
void BringForward(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Application::Application(std::unique_ptr<Dialogs> dialogs, QObject* parent)
    : QObject(parent),
      m_dialogs(std::move(dialogs)),
      m_settings(std::make_unique<TapeSettingsStore>(SettingsFilePath())),
      m_termination(std::make_unique<TerminationWatcher>()),
      m_launcher(std::make_unique<Qwerl1>())
{
    // Every window shows the suite's icon; its theme icon is named as its desktop entry is.
    QGuiApplication::setWindowIcon(SuiteIcon(QGuiApplication::desktopFileName()));
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &Application::launcherSettled);
    // Before any dialog: Qt's file dialog keeps its history and view in its own settings file.
    if (m_qtSettings.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_qtSettings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_qtSettings.path());
    }
    connect(m_launcher.get(), &Qwerl1::tapeRequested, this, &Application::openTape);
    connect(m_launcher.get(), &Qwerl1::rpnRequested, this, &Application::openRpn);
    connect(m_launcher.get(), &Qwerl1::dragRequested, this, &Application::openDrag);
    connect(m_launcher.get(), &Qwerl1::doneRequested, this, &Application::endProgram);
    // Another thread fills the font database while the launcher's window is made and mapped.
    connect(m_launcher.get(), &Qwerl1::aboutToCreateControls, this, &FontPreparation::wait);
    connect(m_launcher.get(), &Qwerl1::firstPainted, this, &Application::showAboutBehind);

    // Leaving the desktop session closes the calculators properly, so the tape window keeps its
    // place for the next start; "Done" and the launcher's close box, in contrast, close nothing.
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager&) {
            cancelPaste();
            closeCalculators();
        },
        Qt::DirectConnection);
    connect(m_termination.get(), &TerminationWatcher::terminationRequested, this, [this] {
        cancelPaste();
        closeCalculators();
        QCoreApplication::exit(0);
    });
    QCoreApplication::instance()->installEventFilter(this);
}

// Windows still open when the program ends are deleted, not closed: their close handlers do not
// run.
Application::~Application() = default;

void Application::start(std::vector<CalculatorChoice> calculators)
{
    m_requested = std::move(calculators);
    m_launcher->showActive();
}

void Application::closeCalculators()
{
    for (QWidget* window : {static_cast<QWidget*>(m_formCalc), static_cast<QWidget*>(m_calcrpn),
                            static_cast<QWidget*>(m_calculator)}) {
        if (window != nullptr)
            window->close();
    }
}

void Application::cancelPaste()
{
    if (m_formCalc)
        m_formCalc->cancelPaste();
}

void Application::endProgram()
{
    cancelPaste();
    // Hiding sends no close event.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

void Application::showAboutModally(QWidget* over)
{
    // The start-up box is not modal and cannot become so; it goes, and the modal one opens at the
    // same place.
    m_aboutPending = false;
    if (m_about)
        m_about->close();
    const OwnedWindow<About> box(new About(over));
    m_dialogs->runModal(box);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The calculators asked for at start wait until the launcher has stopped moving.
    if (type == QEvent::Move && watched == m_launcher.get() && !m_requested.empty())
        m_settle.start();
    if ((type == QEvent::Show || type == QEvent::WindowStateChange) && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow()) {
            // The focused control shows its focus from the start, not only after a Tab.
            if (type == QEvent::Show)
                window->setAttribute(Qt::WA_KeyboardFocusChange);
            if (type == QEvent::Show && window->windowModality() != Qt::NonModal)
                keepAboveCalculator(window);
            // Queued: the window manager is still minimising or restoring the dialog's group.
            if (QApplication::activeModalWidget() != nullptr && !m_modalShowPending) {
                m_modalShowPending = true;
                QTimer::singleShot(0, this, &Application::showModalWithOwners);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void Application::keepAboveCalculator(QWidget* dialog) const
{
    // Marked, so that only the flag given here is ever taken away.
    static const char* const givenAbove = "qwerl_aboveCalculator";
    const bool above = m_calculator && m_calculator->isVisible() && dialog != m_calculator;
    if (above == dialog->property(givenAbove).toBool())
        return;
    dialog->setProperty(givenAbove, above);
    Qt::WindowFlags flags = dialog->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, above);
    // setWindowFlags() would hide and re-create the window; it is about to be mapped, so its
    // platform window takes the flag first and the widget only records it.
    dialog->overrideWindowFlags(flags);
    if (QWindow* window = dialog->windowHandle())
        window->setFlags(flags);
}

void Application::showModalWithOwners()
{
    m_modalShowPending = false;
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr)
        return;
    QList<QWidget*> group{dialog};
    for (QWidget* owner = dialog->parentWidget(); owner != nullptr;
         owner = owner->window()->parentWidget())
        group.prepend(owner->window());
    const auto minimised = [](const QWidget* window) { return window->isMinimized(); };
    if (std::none_of(group.cbegin(), group.cend(), minimised))
        return;
    // The owners first, so that the dialog comes back on top of them.
    for (QWidget* window : group)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    dialog->raise();
    dialog->activateWindow();
}

void Application::showAboutBehind()
{
    if (!m_aboutPending)
        return;
    m_aboutPending = false;
    m_about.reset(new About);
    m_about->setAttribute(Qt::WA_ShowWithoutActivating);
    m_about->show();
    // Not every window system honours showing without activating: the launcher stays in front and
    // active either way.
    m_launcher->raise();
    m_launcher->activateWindow();
    if (!m_requested.empty())
        openWhenFramed();
}

void Application::openWhenFramed()
{
    // The launcher centres itself again once the window manager has framed it, and the window
    // manager confirms that move a moment later: the calculators are placed from where the
    // launcher is once it has come to rest, framed. Without a window manager no frame ever comes.
    m_frameWait.start();
    m_settle.start();
}

void Application::launcherSettled()
{
    if (!FrameKnown(m_launcher.get()) && m_frameWait.elapsed() < FrameWaitMs) {
        m_settle.start();
        return;
    }
    openRequested();
}

void Application::openRequested()
{
    const std::vector<CalculatorChoice> requested = std::exchange(m_requested, {});
    // As the launcher's buttons, so its text box explains the choice as after a click.
    for (const CalculatorChoice calculator : requested)
        m_launcher->choose(calculator);
}

void Application::openTape()
{
    BringForward(Loaded(m_formCalc, [this] { return new FormCalc(*m_dialogs, *m_settings); }));
    // At the very top of the screen, left edge on the launcher's.
    MoveFrameOnScreen(m_formCalc, QPoint(m_launcher->pos().x(), 0), OuterFrameSize(m_formCalc));
}

void Application::openRpn()
{
    if (!m_calcrpn) {
        Loaded(m_calcrpn, [this] { return new Calcrpn(*m_dialogs); });
        connect(m_calcrpn, &Calcrpn::endRequested, this, &Application::endProgram);
    }
    BringForward(m_calcrpn);
    // Top-left corner on the launcher's.
    MoveFrameOnScreen(m_calcrpn, m_launcher->pos(), OuterFrameSize(m_calcrpn));
}

void Application::openDrag()
{
    if (!m_calculator) {
        Loaded(m_calculator, [this] { return new Calculator(*m_dialogs); });
        connect(m_calculator, &Calculator::aboutRequested, this,
                [this] { showAboutModally(m_calculator); });
    }
    BringForward(m_calculator);
    // Half its width to the left of the launcher; near the screen's left edge, at that edge.
    const QSize frame = OuterFrameSize(m_calculator);
    MoveFrameOnScreen(m_calculator,
                      QPoint(m_launcher->pos().x() - frame.width() / 2, m_launcher->pos().y()),
                      frame);
}

} // namespace qwerl
