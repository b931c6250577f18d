// The suite's executable: the launcher window and, through it, the three calculators.
#include "qwerl1.h"
#include "terminationwatcher.h"

#include "dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QImageReader>
#include <QSessionManager>

#include <cstring>
#include <thread>

#include <fontconfig/fontconfig.h>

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

    // The first text laid out waits for the font configuration, milliseconds of parsing that need
    // no display: it is read on another core while the application connects to the display.
    std::thread fontConfiguration([] { FcInit(); });
    QApplication app(argc, argv);
    fontConfiguration.join();
    TerminationWatcher termination;
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);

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
    // Reading a picture makes Qt load every image-format plugin first, and the first paint reads
    // one (the style draws the launcher's frame from a picture): the plugins are loaded on another
    // core while the about box is being painted.
    std::thread imageFormats([] {
        QBuffer nothing;
        QImageReader(&nothing).canRead();
    });
    const int exitCode = app.exec();
    imageFormats.join();
    return exitCode;
}
