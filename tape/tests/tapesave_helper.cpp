// Saves a short tape with the tape window's Save As command from a process of its own, so that a
// test can run it inside a private mount namespace on a small, full file system.
//
//   tape_tapesave_helper PATH    types 12 + 3 =, saves the tape as PATH and prints the message
//                                the window showed ("none" if it showed none) and the tape's name
//
// Run with QT_QPA_PLATFORM=offscreen and a private XDG_CONFIG_HOME. Exits with 0; 2 for a wrong
// command line.
#include "tape/formcalc.h"

#include "common/tests/scripteddialogs.h"
#include "tape/tapeengine.h"
#include "tape/tapesettingsstore.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    qwerl::ScriptedDialogs dialogs;
    qwerl::TapeSettingsStore settings(qwerl::SettingsFilePath());
    qwerl::FormCalc window(dialogs, settings);
    for (const qwerl::TapeKey key :
         {qwerl::DigitKey(1), qwerl::DigitKey(2), qwerl::TapeKey::BTN_ADD, qwerl::DigitKey(3),
          qwerl::TapeKey::BTN_EQUALS})
        window.TCButton_Click(key);
    dialogs.saveAnswers.push_back(QString::fromLocal8Bit(argv[1]));
    window.mnu_File_Click(qwerl::FormCalc::FILE_SAVE_AS);
    QString message =
        dialogs.messages.empty() ? QStringLiteral("none") : dialogs.messages.front().text;
    message.replace(QLatin1Char('\n'), QLatin1Char('|'));
    std::printf("message: %s\nname: %s\n", message.toLocal8Bit().constData(),
                window.TapeFileName().toLocal8Bit().constData());
    return 0;
}
