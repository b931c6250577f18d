// The tape window opened on the worst settings files a user may have: it opens with the defaults
// or with the values corrected into their ranges, and its display and tape never show "inf" or
// "nan", whatever is typed next. And a tape saved onto a full disk leaves the old file whole.
#include "tape/formcalc.h"

#include "common/tests/scripteddialogs.h"
#include "tape/tapesettingsstore.h"
#include "tape/tests/shellrun.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using qwerl::FormCalc;

struct NastyFile {
    const char* name;
    // Puts the settings file (or whatever stands in its place) at the path.
    std::function<void(const QString& path)> make;
    int formatItem; // the View item checked for the number format
    int tapeLength;
    int pasteAddWhere;
    int pasteAddWhat;
    double fontSize;
};

void PrintTo(const NastyFile& row, std::ostream* os) { *os << row.name; }

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Garbage()
{
    QByteArray bytes;
    quint32 state = 4711;
    while (bytes.size() < 64 * 1024) {
        state = state * 1103515245u + 12345u;
        bytes.append(char(state >> 23));
    }
    return bytes;
}

// Settings that differ from every default, padded with a comment to `size` bytes.
QByteArray SettingsOfSize(int size)
{
    const QByteArray head = "[Options]\nFixedFloat=1\nTapeLength=500\nPasteAddWhere=2\n";
    const QByteArray tail = "\n[Font]\nSize=12\nBold=0\n";
    return head + "; " + QByteArray(size - head.size() - tail.size() - 2, 'x') + tail;
}

bool ShowsInfOrNan(const QString& text)
{
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

// Settings files are written in memory where the system offers it: every write syncs the file.
QString ScratchTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const bool inMemory = memory.isDir() && memory.isWritable();
    const QString base = inMemory ? memory.filePath() : QDir::tempPath();
    return base + QStringLiteral("/qwerl-ui-XXXXXX");
}

class TapeWindowOnAFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(QDir().mkpath(m_config.path() + QStringLiteral("/qwerl")));
    }
    void TearDown() override { m_window.reset(); }

    QString iniPath() const { return m_config.path() + QStringLiteral("/qwerl/ROLLSUM.INI"); }

    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        return m_window->findChild<T*>(name);
    }

    // Types characters into the focused control; after each one the display and the tape
    // must show no "inf" or "nan".
    void typeAndCheck(const QString& keys) const
    {
        for (const QChar key : keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (key == QLatin1Char('S'))
                QTest::keyClick(focus, Qt::Key_F3);
            else if (key == QLatin1Char('R'))
                QTest::keyClick(focus, Qt::Key_F4);
            else if (key == QLatin1Char('C'))
                QTest::keyClick(focus, Qt::Key_Escape);
            else
                QTest::keyClick(focus, key.toLatin1());
            const QString shown = control<QLabel>(QStringLiteral("PanelResult"))->text();
            ASSERT_FALSE(ShowsInfOrNan(shown))
                << shown.toStdString() << " after " << key.toLatin1();
            const QAbstractItemModel* tape =
                control<QTableView>(QStringLiteral("GridTape"))->model();
            for (int r = 0; r < tape->rowCount(); ++r) {
                const QString row = tape->index(r, 0).data().toString();
                ASSERT_FALSE(ShowsInfOrNan(row)) << row.toStdString();
            }
        }
    }

    QTemporaryDir m_config{ScratchTemplate()};
    qwerl::TapeSettingsStore settings{iniPath().toStdString()};
    qwerl::ScriptedDialogs dialogs;
    std::unique_ptr<FormCalc> m_window;
};

class HostileTapeWindow : public TapeWindowOnAFile,
                          public ::testing::WithParamInterface<NastyFile> {};

TEST_P(HostileTapeWindow, OpensWithUsableSettingsAndNeverShowsInfOrNan)
{
    const NastyFile& row = GetParam();
    row.make(iniPath());
    m_window = std::make_unique<FormCalc>(dialogs, settings);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    FormCalc& w = *m_window;

    for (int item : {FormCalc::VIEW_FLOATING, FormCalc::VIEW_FIXED2, FormCalc::VIEW_FIXED4}) {
        EXPECT_EQ(control<QAction>(QStringLiteral("mnu_View_%1").arg(item))->isChecked(),
                  item == row.formatItem)
            << item;
    }
    EXPECT_EQ(w.TapeLength(), row.tapeLength);
    EXPECT_EQ(w.PasteAddWhere(), row.pasteAddWhere);
    EXPECT_EQ(w.PasteAddWhat(), row.pasteAddWhat);
    const QFont font = control<QTableView>(QStringLiteral("GridTape"))->font();
    EXPECT_EQ(font.pointSizeF(), row.fontSize);
    EXPECT_FALSE(font.family().isEmpty());
    // A position far beyond the screen is pulled back so the window's right edge is on it.
    EXPECT_LE(w.frameGeometry().right(), w.screen()->geometry().right());
    EXPECT_TRUE(dialogs.messages.empty());

    // Overflow, the root of a negative number, the reciprocal of zero, a huge power, then more.
    typeAndCheck(QStringLiteral("1/0=C5-9=SC0RC99999999999^99999999=C"
                                "2^0.5=*1000000000000000000000000000000=C9^999="));
    EXPECT_EQ(control<QLabel>(QStringLiteral("PanelResult"))->text(), QStringLiteral("Overflow"));
    typeAndCheck(QStringLiteral("C7+8="));
    EXPECT_TRUE(
        control<QLabel>(QStringLiteral("PanelResult"))->text().startsWith(QLatin1String("15")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileTapeWindow,
    ::testing::Values(
        NastyFile{"garbage", [](const QString& p) { Write(p, Garbage()); }, FormCalc::VIEW_FLOATING,
                  255, 0, 0, 8},
        // Too large to be a settings file: not read at all.
        NastyFile{"twentyMegabytes",
                  [](const QString& p) { Write(p, SettingsOfSize(20 * 1024 * 1024)); },
                  FormCalc::VIEW_FLOATING, 255, 0, 0, 8},
        NastyFile{"outOfRange",
                  [](const QString& p) {
                      Write(p, "[Options]\nFixedFloat=7\nTapeLength=99999999999\nPasteAddWhere=-3\n"
                               "PasteAddWhat=4294967297\n[Position]\nMain Left=99999999999\n"
                               "Main Top=99999999999\nOptions Left=-99999999999\n"
                               "[Font]\nSize=-12\nName="
                                   + QByteArray(10000, 'Q') + "\n");
                  },
                  FormCalc::VIEW_FLOATING, 1000, 0, 0, 6},
        NastyFile{"directory", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); },
                  FormCalc::VIEW_FLOATING, 255, 0, 0, 8}),
    [](const auto& row) { return std::string(row.param.name); });

// A settings file of more than 4 MB is not the program's: the window opens with the defaults,
// and neither the menu choices nor the close write anything to it.
TEST_F(TapeWindowOnAFile, SettingsFileOverFourMegabytesOpensWithDefaultsAndStaysAsItWas)
{
    const QByteArray content = SettingsOfSize(5 * 1024 * 1024);
    Write(iniPath(), content);
    m_window = std::make_unique<FormCalc>(dialogs, settings);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    const QString floating = QStringLiteral("mnu_View_%1").arg(FormCalc::VIEW_FLOATING);
    EXPECT_TRUE(control<QAction>(floating)->isChecked());
    EXPECT_EQ(m_window->TapeLength(), 255);
    EXPECT_EQ(m_window->PasteAddWhere(), 0);
    EXPECT_EQ(control<QTableView>(QStringLiteral("GridTape"))->font().pointSizeF(), 8);
    EXPECT_TRUE(control<QTableView>(QStringLiteral("GridTape"))->font().bold());

    control<QAction>(QStringLiteral("mnu_View_%1").arg(FormCalc::VIEW_TAPE_VISIBLE))->trigger();
    control<QAction>(QStringLiteral("mnu_View_%1").arg(FormCalc::VIEW_FIXED4))->trigger();
    m_window->close();
    m_window.reset();

    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == content);
    const QDir folder(m_config.path() + QStringLiteral("/qwerl"));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ROLLSUM.INI")});
    EXPECT_TRUE(dialogs.messages.empty());
}

// Positions that are not whole pixels, or far beyond any screen, come back exactly as they were
// read when the windows never moved: no drift by a pixel's rounding, no wrap-round of the sign.
TEST_F(TapeWindowOnAFile, PositionsNotMovedAreWrittenBackAsRead)
{
    Write(iniPath(), QByteArrayLiteral("[Position]\nMain Left=1007\nMain Top=121\n"
                                       "Options Left=250\nOptions Top=-2147483648\n"));
    m_window = std::make_unique<FormCalc>(dialogs, settings);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_window->close();
    m_window.reset();

    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    for (const char* line :
         {"Main Left=1007", "Main Top=121", "Options Left=250", "Options Top=-2147483648"})
        EXPECT_TRUE(written.contains(line)) << line << " in\n" << written.toStdString();
}

// Saving over a tape file with a second name (a hard link) writes the file in place, so both names
// show the new tape; the atomic replacement would have split the link.
TEST_F(TapeWindowOnAFile, SaveOverAHardLinkedTapeReachesBothNames)
{
    const QString tape = m_config.path() + QStringLiteral("/TAPE.TAP");
    const QString other = m_config.path() + QStringLiteral("/OTHER.TAP");
    Write(tape, QByteArrayLiteral("old\n"));
    ASSERT_EQ(::link(QFile::encodeName(tape).constData(), QFile::encodeName(other).constData()), 0);

    m_window = std::make_unique<FormCalc>(dialogs, settings);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    typeAndCheck(QStringLiteral("12+3="));
    dialogs.saveAnswers.push_back(tape);
    m_window->mnu_File_Click(FormCalc::FILE_SAVE_AS);
    ASSERT_TRUE(dialogs.messages.empty());

    QFile viaTape(tape), viaOther(other);
    ASSERT_TRUE(viaTape.open(QIODevice::ReadOnly));
    ASSERT_TRUE(viaOther.open(QIODevice::ReadOnly));
    const QByteArray saved = viaTape.readAll();
    EXPECT_TRUE(saved.contains("15."));
    EXPECT_EQ(viaOther.readAll(), saved);
}

// The save runs in a helper process inside a private mount namespace, on a small file system
// filled up beforehand, so that nothing outside the test ever sees it.
TEST(TapeSaveOnAFullDisk, IsReportedAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string mnt = (dir.path() + QStringLiteral("/small")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mnt)));
    const std::string mount = "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + mnt;
    if (qwerl::testing::RunShell(mount + "'").status != 0)
        GTEST_SKIP() << "no private mount namespace with a tmpfs here (unshare -m, mount)";

    const std::string config = (dir.path() + QStringLiteral("/config")).toStdString();
    const qwerl::testing::ShellRun run = qwerl::testing::RunShell(
        mount + " && cd " + mnt
        + " && printf old > TAPE.TAP"
          " && (dd if=/dev/zero of=fill bs=1k count=100 2>/dev/null; true)"
          " && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="
        + config + " " TAPESAVE_HELPER " " + mnt
        + "/TAPE.TAP 2>&1 | grep -v ^QStandardPaths; cat TAPE.TAP; echo; LC_ALL=C ls -A'");
    EXPECT_EQ(run.output,
              "message: The tape could not be saved to " + mnt
                  + "/TAPE.TAP.||No space left on device\nname: \nold\nTAPE.TAP\nfill\n");
}

} // namespace
