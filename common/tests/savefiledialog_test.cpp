#include "common/ui/dialogs.h"

#include "common/tests/scripteddialogs.h"
#include "common/ui/savefiledialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

qwerl::SaveFileRequest TapeRequest()
{
    qwerl::SaveFileRequest request;
    request.title = QStringLiteral("Save Tape As");
    request.proposedPath = QStringLiteral("TAPEFILE.TAP");
    request.filters = {QStringLiteral("Tape Files (*.tap)"), QStringLiteral("Text Files (*.txt)")};
    request.defaultSuffix = QStringLiteral("TAP");
    return request;
}

// Puts a name into the dialog's name field, replacing what it held. (Typed key by key offscreen,
// the name's completer would select folders in the list in its place.)
QLineEdit* SetName(QFileDialog& dialog, const QString& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit)
        edit->setText(name);
    return edit;
}

// What OK and Enter do; QFileDialog keeps its override protected, QDialog's slot is public.
void AcceptName(QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); }

// A name in a folder that does not exist is refused inside the dialog: a message names the folder
// and the dialog stays open with the name, so it can be corrected; then a good name is taken.
TEST(SaveFileDialogTest, NameInAMissingFolderIsRefusedInsideTheDialog)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString missing = tmp.filePath(QStringLiteral("missing/day1.tap"));
    const QString good = tmp.filePath(QStringLiteral("day1"));

    bool stayedOpen = false;
    QString keptName;
    QString message;
    bool notNative = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        notNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        QLineEdit* edit = SetName(*dialog, missing);
        if (!edit) {
            dialog->reject();
            FAIL() << "no name field";
        }
        // The refusal's message box is modal too: read it and close it from its own event loop.
        QTimer::singleShot(0, [&message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        AcceptName(*dialog);
        stayedOpen = dialog->isVisible();
        keptName = edit->text();
        if (!stayedOpen)
            return;
        SetName(*dialog, good);
        AcceptName(*dialog);
    });
    qwerl::QtDialogs dialogs;
    const std::optional<QString> chosen = dialogs.chooseSaveFile(nullptr, TapeRequest());

    EXPECT_TRUE(notNative) << "a platform's dialog would not stay open for the refusal";
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(keptName, missing);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(tmp.filePath(QStringLiteral("missing")))))
        << message.toStdString();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->toStdString(), (good + QStringLiteral(".TAP")).toStdString());
}

// Names no tape file can have are refused inside the dialog, with the reason, and the name stays
// for correcting: a missing folder (named in the message); a folder of devices (a typed
// "/dev/full" would otherwise become the file "/dev/full.TAP"); a path or a folder's name longer
// than the system takes (the message gives the length, not a missing folder).
struct RefusedCase {
    const char* name;
    std::function<QString(const QString& scratch)> typed;
    std::function<QString(const QString& scratch, const QString& chosen)> message;
};

void PrintTo(const RefusedCase& row, std::ostream* os) { *os << row.name; }

class SaveFileDialogRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SaveFileDialogRefusalTest, MessageGivesTheReasonAndTheNameStays)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile plain(tmp.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    qwerl::ScriptedDialogs dialogs;
    qwerl::SaveFileDialog dialog(dialogs, TapeRequest());
    dialog.show();
    const QString typed = GetParam().typed(tmp.path());
    QLineEdit* edit = SetName(dialog, typed);
    ASSERT_NE(edit, nullptr);
    const QString chosen = dialog.selectedFiles().value(0);
    AcceptName(dialog);

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edit->text(), typed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Save Tape As"));
    EXPECT_TRUE(dialogs.messages[0].text.contains(GetParam().message(tmp.path(), chosen)))
        << dialogs.messages[0].text.toStdString();
}

RefusedCase MissingFolder(const char* name, const char* typed, const char* folder)
{
    return {name, [typed](const QString& scratch) { return scratch + '/' + typed; },
            [folder](const QString& scratch, const QString&) {
                return QStringLiteral("The folder %1 does not exist.")
                    .arg(QDir::toNativeSeparators(scratch + '/' + folder));
            }};
}

QString Repeated(const QString& part, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveFileDialogRefusalTest,
    ::testing::Values(
        MissingFolder("MissingFolder", "missing/day1.tap", "missing"),
        MissingFolder("MissingFolders", "a/b/day1", "a/b"),
        MissingFolder("FileAsFolder", "plain.txt/day1.tap", "plain.txt"),
        RefusedCase{"DeviceFolder", [](const QString&) { return QStringLiteral("/dev/full"); },
                    [](const QString&, const QString&) {
                        return QStringLiteral("The folder /dev holds devices, not files.");
                    }},
        RefusedCase{"PathOf4850Characters",
                    [](const QString& scratch) {
                        const QString folders = Repeated(QString(99, QLatin1Char('f')) + '/', 48);
                        return scratch + '/' + folders
                               + QString(4850 - scratch.size() - 1 - 4800, QLatin1Char('n'));
                    },
                    [](const QString&, const QString& chosen) {
                        return QStringLiteral("The name has %1 characters, too many for a path.")
                            .arg(chosen.size());
                    }},
        RefusedCase{"FolderNameOf300Characters",
                    [](const QString& scratch) {
                        return scratch + '/' + QString(300, QLatin1Char('f')) + "/day1";
                    },
                    [](const QString&, const QString&) {
                        return QStringLiteral("The folder name %1 has 300 characters, too many "
                                              "for a name.")
                            .arg(QString(300, QLatin1Char('f')));
                    }}),
    [](const auto& row) { return std::string(row.param.name); });

// A name in a folder that exists is taken as before, the default extension added.
TEST(SaveFileDialogTest, NameInAnExistingFolderIsTaken)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    qwerl::ScriptedDialogs dialogs;
    qwerl::SaveFileDialog dialog(dialogs, TapeRequest());
    dialog.show();
    ASSERT_NE(SetName(dialog, tmp.filePath(QStringLiteral("report"))), nullptr);
    AcceptName(dialog);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialog.selectedFiles(), QStringList{tmp.filePath(QStringLiteral("report.TAP"))});
}

// The folder's columns (name, size, type, date) are not cut when the dialog opens: every column is
// at least as wide as its widest entry.
TEST(SaveFileDialogTest, OpensWideEnoughForItsColumns)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile file(tmp.filePath(QStringLiteral("A rather long tape file name of a real user.tap")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qwerl::ScriptedDialogs dialogs;
    qwerl::SaveFileRequest request = TapeRequest();
    request.proposedPath = tmp.filePath(QStringLiteral("TAPEFILE.TAP"));
    qwerl::SaveFileDialog dialog(dialogs, request);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
    QTest::qWait(50);
    for (int column = 0; column < view->header()->count(); ++column)
        EXPECT_GE(view->header()->sectionSize(column),
                  static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
            << column;
}

} // namespace
