// Saving the tape to a file, and what a failed save says.
#include "tape/tests/formcalctest.h"

namespace {

using namespace formcalctest;

// ---- Saving ----------------------------------------------------------------------------------------

class FormCalcSave : public FormCalcTest {
protected:
    // The base SetUp checks the settings folder and puts a known text on the clipboard. This adds
    // a second temporary folder for saved tapes, so they stay apart from the settings file.
    void SetUp() override
    {
        FormCalcTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }
    QString file(const char* name) const { return m_files.filePath(QLatin1String(name)); }
    // Opens without text translation, so the "\r\n" line ends are compared byte for byte. A file
    // that cannot be opened gives "<unreadable>" and not an empty array; otherwise a missing file
    // would pass as the empty one that FreshTapeSavesAnEmptyFile expects.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // WriteOnly empties an existing file first, and the bytes are on disk once the QFile goes out
    // of scope. A failed ASSERT here leaves only this helper; the calling test runs on.
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // What "1 2 + 3 =" leaves on the tape: one line per row, as number, tab, mark and "\r\n". The
    // total 12 + 3 = 15 has the mark T, and the blank row after it is saved too.
    const QByteArray tapeText = "12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n";
    QTemporaryDir m_files;
};

TEST_F(FormCalcSave, FirstSaveAsksForANameThenSaveWritesItAgain)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    const QString path = file("DAY1.TAP");
    // The scripted dialogs answer from this queue, so a test pushes one answer before each menu
    // item that should open a file dialog.
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_1")->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const qwerl::SaveFileRequest& request = dialogs.saveRequests[0];
    EXPECT_EQ(request.title, QStringLiteral("Save Tape As"));
    EXPECT_EQ(request.proposedPath, QStringLiteral("TAPEFILE.TAP"));
    EXPECT_EQ(request.filters, (QStringList{QStringLiteral("Tape Files (*.tap)"),
                                            QStringLiteral("Text Files (*.txt)")}));
    // A name typed without an extension gets ".TAP" from the real dialog.
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("TAP"));
    EXPECT_EQ(contents(path), tapeText);
    EXPECT_EQ(window().TapeFileName(), path);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Rollsum - (") + path + QStringLiteral(")"));

    // Save tape again: no dialog (an unexpected one would fail the test), same file, new text.
    type(QStringLiteral("* 2 ="));
    item("mnu_File_1")->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    // The total 15 carries into the next calculation, 15 * 2 = 30. Only the end of the file is
    // compared, so the test does not fix how the rows above the new total look.
    EXPECT_TRUE(contents(path).endsWith("30.\t T\r\n \t \r\n"));

    // Save As proposes the current name; New tape forgets it.
    dialogs.saveAnswers.push_back(std::nullopt);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(dialogs.saveRequests.back().proposedPath, path);
    // With the name gone, Save has to ask again, and it proposes the standard name instead of the
    // path used before.
    item("mnu_File_0")->trigger();
    EXPECT_EQ(window().TapeFileName(), QString());
    dialogs.saveAnswers.push_back(std::nullopt);
    item("mnu_File_1")->trigger();
    EXPECT_EQ(dialogs.saveRequests.back().proposedPath, QStringLiteral("TAPEFILE.TAP"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FormCalcSave, SavingOverAFileReplacesIt)
{
    const QString path = file("old.txt");
    // Far longer than the tape text, so a save that wrote over the start without cutting the file
    // would leave a tail of x behind.
    put(path, QByteArray(5000, 'x'));
    open();
    type(QStringLiteral("1 2 + 3 ="));
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(contents(path), tapeText);
}

// With nothing calculated, not even the blank row is written. The file starts with "old" to show
// that the save really took place and emptied it.
TEST_F(FormCalcSave, FreshTapeSavesAnEmptyFile)
{
    const QString path = file("fresh.tap");
    put(path, "old");
    open();
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(contents(path), QByteArray());
}

TEST_F(FormCalcSave, SavingOnlyTheSelectedRows)
{
    open();
    type(QStringLiteral("1 + 2 + 3 + 4 ="));
    const int last = rowCount() - 1;
    // The last rows are 1, 2, 3, 4, the total 10 and a blank one. Counted back from the blank row
    // at last, last - 4 is "2 +" and last - 2 is "4 =", so the row above the selection and the
    // total below it must stay out of the file.
    grid()->selectionModel()->select(QItemSelection(grid()->model()->index(last - 4, 0),
                                                    grid()->model()->index(last - 2, 1)),
                                     QItemSelectionModel::ClearAndSelect
                                         | QItemSelectionModel::Rows);
    const QString path = file("part.tap");
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(contents(path), QByteArray("2.\t +\r\n3.\t +\r\n4.\t =\r\n"));
}

TEST_F(FormCalcSave, CancelStaysSilent)
{
    open();
    dialogs.saveAnswers.push_back(std::nullopt);
    item("mnu_File_2")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window().TapeFileName(), QString());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Tape Calculator"));
}

TEST_F(FormCalcSave, FailedSaveIsReportedAndChangesNeitherNameNorCaption)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    const QString good = file("good.tap");
    dialogs.saveAnswers.push_back(good);
    item("mnu_File_2")->trigger();
    // The successful save sets the name and caption that each failed save below must leave in
    // place.
    const QString caption = window().windowTitle();

    const QString regular = file("plain");
    put(regular, "keep");
    const QString folder = file("folder.tap");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Neither path can be opened for writing, whatever rights the user has: the first goes through
    // a regular file as if it were a folder, the second is itself a folder.
    const QString unwritable[] = {regular + QStringLiteral("/under.tap"), folder};
    for (const QString& path : unwritable) {
        // Cleared for each path, so that the count of one below belongs to this save alone.
        dialogs.messages.clear();
        dialogs.saveAnswers.push_back(path);
        item("mnu_File_2")->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Rollsum"));
        EXPECT_EQ(dialogs.messages[0].kind, qwerl::MessageKind::Warning);
        EXPECT_TRUE(dialogs.messages[0].text.contains(path))
            << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(window().TapeFileName(), good);
        EXPECT_EQ(window().windowTitle(), caption);
    }
    // The failed saves must also leave the disk as it was: the file in the way, the folder, and
    // the tape saved earlier under the good name.
    EXPECT_EQ(contents(regular), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(contents(good), tapeText);
}

TEST_F(FormCalcSave, FailedSaveToTheCurrentNameIsReported)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    ASSERT_TRUE(QDir().mkpath(file("sub")));
    const QString path = file("sub/day.tap");
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    const QString caption = window().windowTitle();
    // The folder is replaced by a regular file of the same name.
    ASSERT_TRUE(QDir(file("sub")).removeRecursively());
    put(file("sub"), "now a file");
    // No answer is queued here: the tape has a name, so Save goes straight to the path, whose
    // parent is now a regular file. The failure must be reported although no file dialog was
    // involved, and the name stays, so the user can try again.
    item("mnu_File_1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(path));
    EXPECT_EQ(window().TapeFileName(), path);
    EXPECT_EQ(window().windowTitle(), caption);
    EXPECT_EQ(contents(file("sub")), QByteArray("now a file"));
}

} // namespace
