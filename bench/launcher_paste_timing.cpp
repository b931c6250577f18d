// Times a paste of one long line into the launcher's text box, offscreen, and then a click on
// "Tape", which replaces the text: each size once, the paste and the click apart.
//   launcher_paste_timing [KILOBYTES ...]   (default: 100 300 1024)
// A line without a break is what makes the text box's layout slow; the box keeps at most
// MaxTextLength characters, so a longer paste is refused and costs next to nothing.
#include "launcher/qwerl1.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PasteThenTape(long kilobytes)
{
    qwerl::Qwerl1 launcher;
    launcher.showActive();
    (void)QTest::qWaitForWindowExposed(&launcher);
    auto* text1 = launcher.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* tape = launcher.findChild<QPushButton*>(QStringLiteral("Command4"));
    QString line;
    for (long i = 0; line.size() < kilobytes * 1024; ++i)
        line += QString::number(i % 10);
    QGuiApplication::clipboard()->setText(line);
    text1->setFocus();
    Drain();

    Clock::time_point start = Clock::now();
    QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    Drain();
    const double paste = MsSince(start);
    const qsizetype held = text1->toPlainText().size();
    start = Clock::now();
    QTest::mouseClick(tape, Qt::LeftButton);
    Drain();
    std::printf("%5ld KB line: paste %9.1f ms (box holds %lld characters), then Tape %9.1f ms\n",
                kilobytes, paste, static_cast<long long>(held), MsSince(start));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::strtol(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes = {100, 300, 1024};
    for (const long kilobytes : sizes)
        PasteThenTape(kilobytes);
    return 0;
}
