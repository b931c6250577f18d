// The suite's executable: the command line, the window system it asks Qt for, the work started on
// other threads at start-up, and the Application, which owns the windows.
#include "app/application.h"
#include "app/fontpreparation.h"
#include "app/platformchoice.h"
#include "app/platformmessages.h"
#include "common/ui/dialogs.h"
#include "launcher/qwerl1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct CalculatorOption {
    const char* name;
    const char* description;
    qwerl::CalculatorChoice calculator;
};

// The desktop entry's actions: the program starts as always, then opens that calculator as its
// launcher button does.
constexpr std::array CalculatorOptions{
    CalculatorOption{"tape", "Open the tape calculator, as the launcher's Tape button does.",
                     qwerl::CalculatorChoice::Tape},
    CalculatorOption{"rpn", "Open the RPN calculator, as the launcher's Rpn button does.",
                     qwerl::CalculatorChoice::Rpn},
    CalculatorOption{
        "dragcalc", "Open the drag-and-drop calculator, as the launcher's Drag n Drop button does.",
        qwerl::CalculatorChoice::Drag},
};

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(QWERL_DESCRIPTION));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const CalculatorOption& option : CalculatorOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QString::fromLatin1(option.description)));
    }
}

// The calculators asked for, in the order the options were given.
std::vector<qwerl::CalculatorChoice> CalculatorsToOpen(const QCommandLineParser& parser)
{
    std::vector<qwerl::CalculatorChoice> calculators;
    for (const QString& name : parser.optionNames()) {
        for (const CalculatorOption& option : CalculatorOptions) {
            if (name == QLatin1String(option.name))
                calculators.push_back(option.calculator);
        }
    }
    return calculators;
}

void SayOnStandardError(const QString& text) { std::fputs(qPrintable(text), stderr); }

// A mistake on the command line, an unknown option or a stray argument alike: what was wrong, then
// the usage.
int RefuseCommandLine(const QCommandLineParser& parser, const QString& mistake)
{
    SayOnStandardError(QStringLiteral("qwerl: %1\n\n%2").arg(mistake, parser.helpText()));
    return 1;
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
void ConnectSessionBus() { QDBusConnection::sessionBus(); }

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
        if (!parser.parse(information.arguments()))
            return RefuseCommandLine(parser, parser.errorText());
        parser.process(information);
        return 0;
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool platformWasSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const QByteArray platformChosen = qgetenv("QT_QPA_PLATFORM");
    const std::optional<QByteArray> platforms = qwerl::PlatformsToAsk(platformChosen, arguments);
    if (platforms)
        qputenv("QT_QPA_PLATFORM", *platforms);

    qwerl::PlatformMessages::install();
    QApplication app(argc, argv);
    qwerl::PlatformMessages::opened(QGuiApplication::platformName());
    // The choice was for this program only, not for what it may start.
    if (platforms && platformWasSet)
        qputenv("QT_QPA_PLATFORM", platformChosen);
    else if (platforms)
        qunsetenv("QT_QPA_PLATFORM");

    QCommandLineParser parser;
    DescribeOptions(parser);
    // Qt has taken its own options out by now: anything else is a mistake.
    if (!parser.parse(QCoreApplication::arguments()))
        return RefuseCommandLine(parser, parser.errorText());
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return RefuseCommandLine(parser,
                                 QStringLiteral("unexpected argument '%1'").arg(stray.first()));
    if (const QString limits = qwerl::PlatformLimits(QGuiApplication::platformName());
        !limits.isEmpty())
        SayOnStandardError(limits + QLatin1Char('\n'));
    qwerl::FontPreparation::start();
    std::thread sessionBus(ConnectSessionBus);

    qwerl::Application application(std::make_unique<qwerl::QtDialogs>());
    application.start(CalculatorsToOpen(parser));
    const int exitCode = app.exec();
    qwerl::FontPreparation::wait();
    sessionBus.join();
    return exitCode;
}
