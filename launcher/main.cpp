// The suite's executable: the launcher window and, through it, the three calculators.
#include "launcher/qwerl1.h"
#include "launcher/terminationwatcher.h"

#include "common/ui/dialogs.h"
#include "launcher/fontpreparation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QSessionManager>

#include <cstring>
#include <thread>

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

// The accessibility bridge asks for the session bus when the first control is made; the bus is
// connected on another thread meanwhile.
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
    FontPreparation::start();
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
    FontPreparation::wait();
    sessionBus.join();
    return exitCode;
}
