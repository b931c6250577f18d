// The suite's executable: the launcher window and, through it, the three calculators.
#include "qwerl1.h"
#include "terminationwatcher.h"

#include "dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QSessionManager>

#include <cstring>
#include <thread>

#include <fontconfig/fontconfig.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(QWERL_DESCRIPTION));
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version need no display, so they are answered before any window system is opened.
bool AsksOnlyForInformation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Start-up work that reads files or waits on other processes, and that Qt guards for use from any
// thread, done on other cores while the windows are made: the font configuration and database
// (fontconfig's parse of its configuration and its list of every installed font), which the
// first text laid out waits for, and the session bus, which the accessibility bridge asks for
// when the first control is made. Font engines are not prepared here: Qt keeps them per thread.
void PrepareFonts()
{
    // At a lower priority, so that the main thread, waking from each reply of the X server and
    // the session bus, need not wait for this one to leave its core. The main thread waits for it
    // only where Qt's font lock is held, after fontconfig's own initialisation (the bulk of the
    // work, which the main thread would redo itself rather than wait for), so a busy machine that
    // starves this thread delays the first text by little.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    FcInit();
    QFontDatabase::families();
}

void ConnectSessionBus()
{
    QDBusConnection::sessionBus();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral(QWERL_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(QWERL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QWERL_APP_ID));

    if (AsksOnlyForInformation(argc, argv)) {
        QCoreApplication information(argc, argv);
        QCommandLineParser parser;
        DescribeOptions(parser);
        parser.process(information);
        return 0;
    }

    QApplication app(argc, argv);
    TerminationWatcher termination;
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);
    std::thread fonts(PrepareFonts);
    std::thread sessionBus(ConnectSessionBus);

    qwerl::QtDialogs dialogs;
    Qwerl1 launcher(dialogs);

    // Leaving the desktop session closes the calculators properly, so the tape window keeps its
    // place for the next start; "Done" and the launcher's close box, in contrast, close nothing.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &launcher,
        [&launcher](QSessionManager&) { launcher.closeCalculators(); }, Qt::DirectConnection);
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &launcher, [&launcher] {
        launcher.closeCalculators();
        QCoreApplication::exit(0);
    });

    launcher.showActive();
    const int exitCode = app.exec();
    fonts.join();
    sessionBus.join();
    return exitCode;
}
