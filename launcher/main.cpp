// The suite's executable: the launcher window and, through it, the three calculators.
#include "qwerl1.h"

#include "dialogs.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>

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

    qwerl::QtDialogs dialogs;
    Qwerl1 launcher(dialogs);

    launcher.showActive();
    return app.exec();
}
