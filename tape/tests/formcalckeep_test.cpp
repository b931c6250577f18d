// View > Keep Tape: the tape and the calculator's state written to the state folder while the tape
// changes, and read back when the window loads again.
#include "tape/tests/formcalctest.h"

#include "tape/tapekeep.h"
#include "tape/tests/lockheldelsewhere.h"

#include <QDirIterator>
#include <QElapsedTimer>

namespace {

using namespace formcalctest;

// Points XDG_STATE_HOME at a temporary folder, so the kept tape of the person running the tests is
// neither read nor overwritten.
class FormCalcKeep : public FormCalcTest {
protected:
    void SetUp() override
    {
        FormCalcTest::SetUp();
        ASSERT_TRUE(m_state.isValid());
        m_savedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", m_state.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // Runs before the variable is put back, so whatever the base class still closes finds the
        // temporary folder.
        FormCalcTest::TearDown();
        qputenv("XDG_STATE_HOME", m_savedState);
    }

    std::string keptPath() const { return qwerl::KeptTapePath(); }
    // Reads the file anew at each call, so successive calls show what the window has written in
    // between. No file gives nullopt.
    std::optional<qwerl::TapeSnapshot> kept() const
    {
        QFile file(QString::fromStdString(keptPath()));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        return qwerl::ReadKeptTapeText(std::string_view(bytes.constData(), bytes.size()));
    }
    // Hidden files and subfolders are included, so a leftover lock or temporary file would be
    // found as well.
    QStringList stateFiles() const
    {
        QStringList files;
        QDirIterator it(m_state.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    // Whether the kept file comes to show `caption` within a few seconds.
    bool becomesKept(const std::string& caption) const
    {
        QElapsedTimer waited;
        waited.start();
        while (!kept() || kept()->state.caption != caption) {
            if (waited.elapsed() > 5000)
                return false;
            // Waits with the event loop running, as the window's own timers could not fire during
            // a plain sleep.
            QTest::qWait(10);
        }
        return true;
    }
    // Closes the window as Exit does, then loads a new one.
    FormCalc& reopen()
    {
        // Closing comes first, because it is what writes the last changes that the new window is
        // to read.
        window().close();
        return open();
    }

    QTemporaryDir m_state;
    QByteArray m_savedState;
};

TEST_F(FormCalcKeep, OffByDefaultNothingIsWrittenUnderTheStateFolder)
{
    open();
    EXPECT_FALSE(item("mnu_View_7")->isChecked());
    type(QStringLiteral("1 2 + 3 = 7 *"));
    // Longer than the second for which a write may be held back, so a late write would be seen.
    QTest::qWait(1100);
    reopen();
    EXPECT_TRUE(printedRows().empty());
    EXPECT_EQ(ini("Options", "KeepTape"), Absent);
    EXPECT_EQ(stateFiles(), QStringList());
}

TEST_F(FormCalcKeep, TheTapeAndTheStateComeBackInTheNextWindow)
{
    open();
    item("mnu_View_7")->trigger();
    EXPECT_TRUE(item("mnu_View_7")->isChecked());
    // Switches are stored as -1 for on and 0 for off.
    EXPECT_EQ(ini("Options", "KeepTape"), "-1");
    EXPECT_TRUE(kept().has_value()) << "kept at once";
    // 12 + 3 gives 15, which F7 puts into the memory. "7 *" then leaves a multiplication waiting
    // for its second number, so more than the printed rows has to come back.
    type(QStringLiteral("1 2 + 3 = F7 7 *"));
    const std::vector<std::string> rows = printedRows();

    reopen();
    EXPECT_TRUE(item("mnu_View_7")->isChecked());
    EXPECT_EQ(printedRows(), rows);
    EXPECT_EQ(display(), QStringLiteral("7."));
    EXPECT_TRUE(control<QLabel>(QStringLiteral("PictureMem"))->isVisible()) << "the memory";
    type(QStringLiteral("2 = F6"));
    EXPECT_EQ(display(), QStringLiteral("15.")) << "7 * 2 = 14, then the memory's 15";
    EXPECT_EQ(printedRows().back(), " | ");
}

// These checks depend on time: the keys "2 3" must follow the first write within a second, and the
// wait of 1200 ms must outlast that second.
TEST_F(FormCalcKeep, WrittenAtMostOnceASecondAndWhenTheWindowGoes)
{
    writeIni("[Options]\nKeepTape=-1\n");
    open();
    type(QStringLiteral("1"));
    ASSERT_TRUE(kept().has_value());
    EXPECT_EQ(kept()->state.caption, "1.") << "the first change after a quiet second at once";
    type(QStringLiteral("2 3"));
    EXPECT_EQ(kept()->state.caption, "1.") << "the next ones wait for the end of the second";
    QTest::qWait(1200);
    EXPECT_EQ(kept()->state.caption, "123.");
    // Typed within a second of the last write, so it is still waiting when the window closes, and
    // closing has to write it.
    type(QStringLiteral("4"));
    window().close();
    EXPECT_EQ(kept()->state.caption, "1,234.") << "written as the window closes";
}

TEST_F(FormCalcKeep, SwitchedOffTheKeptTapeIsRemoved)
{
    writeIni("[Options]\nKeepTape=-1\n");
    open();
    type(QStringLiteral("5 +"));
    ASSERT_TRUE(kept().has_value());
    item("mnu_View_7")->trigger();
    EXPECT_FALSE(item("mnu_View_7")->isChecked());
    EXPECT_EQ(ini("Options", "KeepTape"), "0");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(keptPath())));
    // More typing and a reopening must not bring the file back once the option is off.
    type(QStringLiteral("6 ="));
    reopen();
    EXPECT_TRUE(printedRows().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(keptPath())));
}

TEST_F(FormCalcKeep, AnUnreadableKeptTapeIsMovedAsideAndTheTapeStartsEmpty)
{
    writeIni("[Options]\nKeepTape=-1\n");
    // No window has run yet, so the folder has to be made here before a file can be put into it.
    ASSERT_TRUE(QDir().mkpath(m_state.path() + QStringLiteral("/qwerl")));
    {
        // The block closes the file, so its bytes are on disk before the window reads them.
        QFile file(QString::fromStdString(keptPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QwerlKeptTape 1\ncurrentValue 12\n"); // cut short
    }
    ::testing::internal::CaptureStderr();
    // The message comes while the window loads, which is why the capture starts before this call.
    open();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(".bad"), std::string::npos) << said;
    EXPECT_TRUE(printedRows().empty());
    EXPECT_EQ(display(), QString());
    QFile aside(QString::fromStdString(keptPath() + ".bad"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The file is moved unchanged, byte for byte, so its contents can still be looked at.
    EXPECT_EQ(aside.readAll(), QByteArray("QwerlKeptTape 1\ncurrentValue 12\n"));
    type(QStringLiteral("9 +"));
    ASSERT_TRUE(kept().has_value()) << "kept again from the next change";
    EXPECT_EQ(kept()->state.caption, "9.");
}

// A second suite holding the state folder holds up no key: the window goes on, and the latest tape
// is written as soon as the folder is free.
TEST_F(FormCalcKeep, AHeldStateFolderHoldsUpNoKeyAndTheLatestTapeIsWrittenOnceItIsFree)
{
    writeIni("[Options]\nKeepTape=-1\n");
    const QString folder = m_state.path() + QStringLiteral("/qwerl");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The lock is taken before the window opens, so even its first write finds the folder held.
    qwerl::testing::LockHeldElsewhere other(folder.toStdString());
    open();
    type(QStringLiteral("1 2 + 3"));
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(keptPath())))
        << "nothing is written past the other suite's lock";
    EXPECT_EQ(display(), QStringLiteral("3."));

    other.release();
    EXPECT_TRUE(becomesKept("3.")) << "the latest tape, once the folder is free";
    // Compares the whole snapshot with the engine, since a matching caption alone could hide a
    // stale tape.
    EXPECT_EQ(kept(), window().engine().snapshot());
}

} // namespace
