// The suite's executable: the command line, the work started on other threads at start-up, and the
// Application, which owns the windows.
#include "app/application.h"
#include "app/fontpreparation.h"
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>

#include <cstring>
#include <memory>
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
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);
    qwerl::FontPreparation::start();
    std::thread sessionBus(ConnectSessionBus);

    qwerl::Application application(std::make_unique<qwerl::QtDialogs>());
    application.start();
    const int exitCode = app.exec();
    qwerl::FontPreparation::wait();
    sessionBus.join();
    return exitCode;
}
