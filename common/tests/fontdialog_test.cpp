/*
 * Drives the font dialog with simulated clicks and keys, and checks which faces and sizes it
 * offers, which sizes it accepts and which font it gives back. The first test goes through
 * QtDialogs::chooseFont, which blocks while the dialog is open, so its input is queued on a timer
 * beforehand. The others build a FontDialog directly and collect its messages in ScriptedDialogs.
 * Widgets are mostly found by object name, so renaming one in the dialog breaks these tests, and
 * the Liberation and DejaVu faces named here must be installed.
 */
#include "common/ui/dialogs.h"

#include "common/tests/scripteddialogs.h"
#include "common/ui/fontdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks a row of a list as the user would, scrolled into view first.
bool ClickRow(QListWidget& list, const QString& text)
{
    const QList<QListWidgetItem*> items = list.findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    list.scrollToItem(items.constFirst());
    // visualItemRect is in viewport coordinates, and the viewport is the widget that takes the
    // mouse events, so the click goes there and not to the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(items.constFirst()).center());
    // True only if the click really made the row current; callers check this, so a missed click
    // shows up as such.
    return list.currentItem() == items.constFirst();
}

// The sizes the tape asks for.
constexpr int MinPoints = 6;
// Both limits are themselves allowed: 6 and 20 are accepted, 5 and 20.5 are refused.
constexpr int MaxPoints = 20;

qwerl::FontRequest Request(const QFont& initial) { return {initial, MinPoints, MaxPoints}; }

// The font dialog the program shows offers only what was asked for: no underline, strikeout or
// writing system, sizes MinPoints to MaxPoints; a face clicked, a size typed and OK give that font
// with the initial bold and italic.
TEST(FontDialogSeamTest, OffersOnlyWhatWasAskedForAndGivesTheChoice)
{
    QStringList checkBoxes;
    QStringList sizes;
    bool faceClicked = false;
    // Queued before chooseFont is called, this runs inside the dialog's own event loop. An ASSERT
    // in here leaves only the lambda, so what it finds is stored in the captured locals and
    // checked after chooseFont returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
            checkBoxes << box->text();
        auto* faces = dialog->findChild<QListWidget*>(QStringLiteral("FaceList"));
        auto* sizeList = dialog->findChild<QListWidget*>(QStringLiteral("SizeList"));
        auto* sizeBox = dialog->findChild<QLineEdit*>(QStringLiteral("SizeBox"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!faces || !sizeList || !sizeBox || !buttons || !buttons->button(QDialogButtonBox::Ok)) {
            // Closes the dialog before failing; otherwise chooseFont would go on waiting for
            // input.
            dialog->reject();
            FAIL() << "not the program's font dialog";
        }
        for (int row = 0; row < sizeList->count(); ++row)
            sizes << sizeList->item(row)->text();
        faceClicked = ClickRow(*faces, QStringLiteral("Liberation Serif"));
        sizeBox->setFocus();
        // With the old size selected, the typed 14 replaces it instead of being added to it.
        sizeBox->selectAll();
        QTest::keyClicks(sizeBox, QStringLiteral("14"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // Face and size differ from the ones picked above, so neither check can pass on an unchanged
    // font. Bold is on and italic off, so the result shows that both are carried over.
    QFont initial(QStringLiteral("DejaVu Sans"));
    initial.setPointSizeF(8);
    initial.setBold(true);
    qwerl::QtDialogs dialogs;
    const std::optional<QFont> chosen = dialogs.chooseFont(nullptr, Request(initial));

    // Comparing the joined texts rules out a third check box such as underline, and also fixes the
    // order and the access keys.
    EXPECT_EQ(checkBoxes.join(QLatin1Char(' ')).toStdString(), "&Bold &Italic");
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.constFirst(), QString::number(MinPoints));
    EXPECT_EQ(sizes.constLast(), QString::number(MaxPoints));
    // The first and last entries alone would not reveal a size out of range in the middle of the
    // list.
    for (const QString& size : sizes) {
        EXPECT_GE(size.toDouble(), MinPoints) << size.toStdString();
        EXPECT_LE(size.toDouble(), MaxPoints) << size.toStdString();
    }
    EXPECT_TRUE(faceClicked);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(chosen->pointSizeF(), 14);
    EXPECT_TRUE(chosen->bold());
    EXPECT_FALSE(chosen->italic());
}

QFont Font(const char* face, qreal points, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The real dialog, shown without blocking; its messages go to the scripted seam.
class FontDialogTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so the messages start empty and a count of 1
    // means exactly one complaint in that test.
    qwerl::ScriptedDialogs dialogs;

    // Finds a named widget and records a failure if it is missing. It uses EXPECT because ASSERT
    // works only in functions returning void, so it can return null; callers that cannot go on
    // without the widget check for that themselves.
    template <class T>
    static T* Child(const QDialog& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Empty when there is no list or no current row, so comparing with QString() tests that
    // nothing is selected.
    static QString CurrentText(const QListWidget* list)
    {
        return list && list->currentItem() ? list->currentItem()->text() : QString();
    }
    static void TypeSize(const QDialog& dialog, const QString& size)
    {
        auto* box = Child<QLineEdit>(dialog, "SizeBox");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        // Delete empties the box even when the size to type is empty, as in the "Empty" case,
        // where keyClicks sends no key at all.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, size);
    }
    // Clicks the real button instead of calling accept(), so the dialog's own check of the size
    // runs.
    static void PressOk(const QDialog& dialog)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
};

// Only faces that show Latin text: no symbol font, no private family.
TEST_F(FontDialogTest, OffersTheLatinFacesThatAreNotSymbolFonts)
{
    const QStringList faces = qwerl::FontDialog::LatinTextFaces();
    for (const QString& family : QFontDatabase::families()) {
        // Qt lists a family supplied by several foundries as "Face [Foundry]"; the face is the
        // part before " [". Without a bracket indexOf gives -1, and left(-1) returns the whole
        // name.
        const QString face = family.left(family.indexOf(QStringLiteral(" [")));
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        if (systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Symbol)
            && !QFontDatabase::isPrivateFamily(family)) {
            EXPECT_TRUE(faces.contains(face)) << family.toStdString();
        }
        // A symbol font must be left out even if it reports Latin as well.
        if (systems.contains(QFontDatabase::Symbol)) {
            EXPECT_FALSE(faces.contains(face)) << family.toStdString();
        }
    }
    // removeDuplicates returns how many entries it removed, so 0 means each face is listed once,
    // even if several foundries supply it. It works on a copy because faces is compared again
    // below.
    EXPECT_EQ(QStringList(faces).removeDuplicates(), 0);
    // Named faces keep the test from passing on an empty font database, where the loop above would
    // check nothing.
    for (const char* face : {"Liberation Sans", "DejaVu Sans"})
        EXPECT_TRUE(faces.contains(QString::fromLatin1(face))) << face;

    qwerl::FontDialog dialog(dialogs, Request(Font("Liberation Sans", 8, false, false)));
    const auto* list = Child<QListWidget>(dialog, "FaceList");
    ASSERT_NE(list, nullptr);
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->item(row)->text();
    EXPECT_EQ(listed, faces);
}

// The expected face is kept apart from the font because the font may spell its family differently:
// "dejavu sans" must select, and come back as, "DejaVu Sans".
struct InitialCase {
    const char* name;
    QFont font;
    const char* face; // selected in the list
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from FontDialogTest.
class FontDialogInitialTest : public FontDialogTest,
                              public ::testing::WithParamInterface<InitialCase> {};

// The font asked with is what the dialog shows selected, and OK at once gives it back.
TEST_P(FontDialogInitialTest, SelectsTheInitialFontAndOkGivesItBack)
{
    const QFont& initial = GetParam().font;
    qwerl::FontDialog dialog(dialogs, Request(initial));
    dialog.show();
    EXPECT_EQ(CurrentText(Child<QListWidget>(dialog, "FaceList")),
              QString::fromLatin1(GetParam().face));
    // QString::number writes 8.0 as "8", the form expected in both the box and the list.
    const QString size = QString::number(initial.pointSizeF());
    EXPECT_EQ(Child<QLineEdit>(dialog, "SizeBox")->text(), size);
    EXPECT_EQ(CurrentText(Child<QListWidget>(dialog, "SizeList")), size);
    EXPECT_EQ(Child<QCheckBox>(dialog, "BoldBox")->isChecked(), initial.bold());
    EXPECT_EQ(Child<QCheckBox>(dialog, "ItalicBox")->isChecked(), initial.italic());

    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QFont chosen = dialog.selectedFont();
    EXPECT_EQ(chosen.family(), QString::fromLatin1(GetParam().face));
    EXPECT_EQ(chosen.pointSizeF(), initial.pointSizeF());
    EXPECT_EQ(chosen.bold(), initial.bold());
    EXPECT_EQ(chosen.italic(), initial.italic());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The four cases cover each combination of bold and italic, and include both limits, 6 and 20.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontDialogInitialTest,
    ::testing::Values(
        InitialCase{"Plain8", Font("Liberation Sans", 8, false, false), "Liberation Sans"},
        InitialCase{"BoldItalic20", Font("DejaVu Serif", 20, true, true), "DejaVu Serif"},
        InitialCase{"Italic6", Font("Liberation Mono", 6, false, true), "Liberation Mono"},
        InitialCase{"CaseOfTheName", Font("dejavu sans", 12, true, false), "DejaVu Sans"}),
    [](const auto& row) { return std::string(row.param.name); });

struct SizeCase {
    const char* name;
    const char* typed;
    // 0 can serve as the mark for refusal because no size below 6 is ever accepted here.
    qreal accepted; // 0: refused
};

class FontDialogSizeTest : public FontDialogTest, public ::testing::WithParamInterface<SizeCase> {};

// OK with a size outside the request says which sizes it takes and keeps the dialog open.
TEST_P(FontDialogSizeTest, OkTakesOnlyTheRequestedSizes)
{
    qwerl::FontDialog dialog(dialogs, Request(Font("Liberation Sans", 10, false, false)));
    dialog.show();
    TypeSize(dialog, QString::fromLatin1(GetParam().typed));
    PressOk(dialog);
    if (GetParam().accepted == 0) {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text.toStdString(), "Size must be between 6 and 20 points.");
        // The refused text stays as typed; it is neither cleared nor moved to the nearest allowed
        // size.
        EXPECT_EQ(Child<QLineEdit>(dialog, "SizeBox")->text(),
                  QString::fromLatin1(GetParam().typed));
    } else {
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(dialog.selectedFont().pointSizeF(), GetParam().accepted);
    }
}

// The fractions guard against rounding: 20.5 cut to a whole number would pass as 20, and 10.5 must
// come back as 10.5.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FontDialogSizeTest,
    ::testing::Values(SizeCase{"AboveTheLargest", "22", 0}, SizeCase{"Hundred", "100", 0},
                      SizeCase{"BelowTheSmallest", "5", 0}, SizeCase{"Three", "3", 0},
                      SizeCase{"JustAbove", "20.5", 0}, SizeCase{"Empty", "", 0},
                      SizeCase{"Smallest", "6", 6}, SizeCase{"Largest", "20", 20},
                      SizeCase{"NotInTheList", "13", 13}, SizeCase{"Half", "10.5", 10.5}),
    [](const auto& row) { return std::string(row.param.name); });

// The sizes offered and taken are the request's, whoever asks.
TEST_F(FontDialogTest, TakesTheSizesOfItsRequest)
{
    // 8 to 12 lies inside the 6 to 20 used elsewhere, so the 13 typed below is refused only if the
    // dialog goes by its own request.
    qwerl::FontDialog dialog(dialogs, {Font("Liberation Sans", 10, false, false), 8, 12});
    dialog.show();
    const auto* sizes = Child<QListWidget>(dialog, "SizeList");
    ASSERT_NE(sizes, nullptr);
    ASSERT_GT(sizes->count(), 0);
    EXPECT_EQ(sizes->item(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(sizes->item(sizes->count() - 1)->text(), QStringLiteral("12"));

    TypeSize(dialog, QStringLiteral("13"));
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.toStdString(), "Size must be between 8 and 12 points.");
    // The same dialog goes on after a refusal: a valid size, here the upper limit itself, is then
    // accepted.
    TypeSize(dialog, QStringLiteral("12"));
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The preview shows the face, size, bold and italic chosen; a size picked from the list is typed
// into the box; a size outside the request leaves the preview at the last one inside.
TEST_F(FontDialogTest, PreviewFollowsTheChoices)
{
    qwerl::FontDialog dialog(dialogs, Request(Font("Liberation Sans", 10, false, false)));
    dialog.show();
    auto* faces = Child<QListWidget>(dialog, "FaceList");
    auto* sizes = Child<QListWidget>(dialog, "SizeList");
    const auto* preview = Child<QLabel>(dialog, "Preview");
    ASSERT_TRUE(faces && sizes && preview);

    ASSERT_TRUE(ClickRow(*faces, QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(ClickRow(*sizes, QStringLiteral("16")));
    EXPECT_EQ(Child<QLineEdit>(dialog, "SizeBox")->text(), QStringLiteral("16"));
    // Both boxes start clear because the request was plain, so one click turns each on.
    QTest::mouseClick(Child<QCheckBox>(dialog, "BoldBox"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>(dialog, "ItalicBox"), Qt::LeftButton);
    EXPECT_EQ(preview->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(preview->font().pointSizeF(), 16);
    EXPECT_TRUE(preview->font().bold());
    EXPECT_TRUE(preview->font().italic());

    // The keys arrive one by one, so the box reads "3" and then "30". Both are outside 6 to 20, so
    // the preview stays at 16, and the list shows no current row for a size it lacks.
    TypeSize(dialog, QStringLiteral("30"));
    EXPECT_EQ(preview->font().pointSizeF(), 16);
    EXPECT_EQ(CurrentText(sizes), QString());
    // On the way to 12 the box holds "1", which is out of range; the preview and the list must
    // still follow once the second digit makes it valid.
    TypeSize(dialog, QStringLiteral("12"));
    EXPECT_EQ(preview->font().pointSizeF(), 12);
    EXPECT_EQ(CurrentText(sizes), QStringLiteral("12"));
}

} // namespace
