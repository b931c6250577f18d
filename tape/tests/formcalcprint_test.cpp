// File > Print Tape: the tape printed to a PDF file through the print dialog's seam, read back as
// text with pdftotext (poppler-utils) to see what a reader of the pages would.
#include "tape/tests/formcalctest.h"

#include "tape/tapeprint.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace formcalctest;

using Page = std::vector<std::string>;

// The PDF's pages as pdftotext lays them out, a string a line with its runs of blanks made one;
// empty lines dropped. The print font's ligatures («fl» in a temporary folder's name) come back
// as single characters: compatibility normalisation spells them out again.
std::vector<Page> PdfPages(const QString& pdf)
{
    QProcess process;
    // With -layout a row's number and mark stay side by side on one line, and the lone "-" sends
    // the text to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The checks here are EXPECT, not ASSERT: an ASSERT returns without a value, which a function
    // returning pages cannot do.
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils) did not run";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<Page> pages;
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // page; SkipEmptyParts drops it.
    const QStringList texts = QString::fromUtf8(process.readAllStandardOutput())
                                  .normalized(QString::NormalizationForm_KC)
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString& text : texts) {
        Page lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines.push_back(line.simplified().toStdString());
        }
        // A page without any text is left out, so the result can be shorter than the PDF. A test
        // that cares compares it with PdfPageCount.
        if (!lines.empty())
            pages.push_back(lines);
    }
    return pages;
}

int PdfPageCount(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(process.waitForFinished(30000));
    // MultilineOption lets ^ match at the start of the "Pages:" line, wherever pdfinfo puts it.
    // Without such a line the result is -1, which no list of pages can match.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// A printed row as pdftotext gives it: the number and the mark, one blank between them.
std::string RowLine(const std::string& number, const std::string& mark)
{
    // The mark comes as the tape holds it, with a leading blank that substr(1) takes off: "12."
    // and " +" give "12. +". An empty mark would make substr throw.
    return number + " " + mark.substr(1);
}

class FormCalcPrint : public FormCalcTest {
protected:
    QString pdfPath() const { return m_config.path() + QStringLiteral("/tape.pdf"); }

    // File > Print Tape... answered with "Print to File (PDF)".
    void printToPdf()
    {
        // The answer has to be queued before the trigger, since the dialog is asked for while the
        // menu item runs. An empty queue afterwards shows that it was.
        dialogs.printAnswers.push_back(pdfPath());
        item("mnu_File_6")->trigger();
        EXPECT_TRUE(dialogs.printAnswers.empty()) << "no print dialog";
    }

    static std::string header()
    {
        return "Rollsum "
               + QLocale().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
    }
};

TEST_F(FormCalcPrint, PrintsTheTapeWithItsHeaderAndPageNumber)
{
    open();
    type(QStringLiteral("1 2 + 3 = 7 0 0 0 * 2 ="));
    printToPdf();
    const std::vector<Page> pages = PdfPages(pdfPath());
    ASSERT_EQ(pages.size(), 1u);
    // The tape also has a blank row after each total. It gives no line here because PdfPages drops
    // empty lines.
    const Page expected = {header(),
                           RowLine("12.", " +"),
                           RowLine("3.", " ="),
                           RowLine("15.", " T"),
                           RowLine("7,000.", " *"),
                           RowLine("2.", " ="),
                           RowLine("14,000.", " T"),
                           "Page 1 of 1"};
    EXPECT_EQ(pages[0], expected);
}

TEST_F(FormCalcPrint, TheHeaderNamesTheSavedTapeFile)
{
    open();
    type(QStringLiteral("4 + 5 ="));
    const QString tapeFile = m_config.path() + QStringLiteral("/DAY1.TAP");
    // Saving first gives the tape a file name, and the save dialog takes its answer from a queue
    // of its own.
    dialogs.saveAnswers.push_back(tapeFile);
    item("mnu_File_2")->trigger();
    printToPdf();
    const std::vector<Page> pages = PdfPages(pdfPath());
    ASSERT_EQ(pages.size(), 1u);
    // rfind with position 0 tests for a prefix. What follows the closing parenthesis and its blank
    // is not compared.
    EXPECT_EQ(pages[0].front().rfind("Rollsum - (" + tapeFile.toStdString() + ") ", 0), 0u)
        << pages[0].front();
}

TEST_F(FormCalcPrint, PrintsOnlyTheSelectedRows)
{
    open();
    type(QStringLiteral("1 + 2 + 3 + 4 ="));
    const int last = rowCount() - 1; // the blank row after the total
    // The rows end with 2 +, 3 +, 4 =, 10 T and the blank one, so last - 4 is the row of 2 and
    // last - 3 the row of 3. Columns 0 to 1 take in the number and the mark.
    grid()->selectionModel()->select(QItemSelection(grid()->model()->index(last - 4, 0),
                                                    grid()->model()->index(last - 3, 1)),
                                     QItemSelectionModel::ClearAndSelect
                                         | QItemSelectionModel::Rows);
    printToPdf();
    const std::vector<Page> pages = PdfPages(pdfPath());
    ASSERT_EQ(pages.size(), 1u);
    // Header, two rows and page number make four lines; the size is asserted before the rows are
    // indexed.
    ASSERT_EQ(pages[0].size(), 4u);
    EXPECT_EQ(pages[0][1], RowLine("2.", " +"));
    EXPECT_EQ(pages[0][2], RowLine("3.", " +"));
}

TEST_F(FormCalcPrint, CancelOrAnEmptyTapePrintsNothing)
{
    open();
    item("mnu_File_6")->trigger(); // a fresh tape: no dialog (the script would fail the test)
    type(QStringLiteral("1 + 2 ="));
    // An answer of nullopt plays the user's Cancel. It must be used up, yet leave neither a file
    // nor a message.
    dialogs.printAnswers.push_back(std::nullopt);
    item("mnu_File_6")->trigger();
    EXPECT_TRUE(dialogs.printAnswers.empty());
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FormCalcPrint, APdfThatCannotBeWrittenIsReported)
{
    open();
    type(QStringLiteral("1 + 2 ="));
    // The folder is never created, so the dialog is answered but the file cannot be opened for
    // writing.
    dialogs.printAnswers.push_back(m_config.path() + QStringLiteral("/no such folder/tape.pdf"));
    item("mnu_File_6")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("The tape could not be printed."));
}

TEST_F(FormCalcPrint, ALongTapeBreaksAcrossPagesBetweenRows)
{
    // The limit is written before the window opens and is just large enough for the thousand
    // entries pasted below.
    writeIni("[Options]\nTapeLength=1000\n");
    open();
    std::string text;
    std::vector<std::string> expected;
    for (int i = 1; i <= 1000; ++i) {
        text += std::to_string(i) + "+";
        // The last number alone reaches four digits and prints with a comma. The pasted text has
        // no "=", so no total or blank row joins the entries.
        expected.push_back(RowLine(i < 1000 ? std::to_string(i) + "." : "1,000.", " +"));
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    item("mnu_Edit_1")->trigger();
    ASSERT_EQ(window().engine().tape().rowCount(), 1000);

    // Ctrl+P, the shortcut, from the tape.
    dialogs.printAnswers.push_back(pdfPath());
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(dialogs.printAnswers.empty()) << "Ctrl+P opened no print dialog";

    const std::vector<Page> pages = PdfPages(pdfPath());
    const int count = PdfPageCount(pdfPath());
    // PdfPages skips pages without text, so equal counts also show that no blank page was printed.
    ASSERT_EQ(static_cast<int>(pages.size()), count);
    ASSERT_GT(count, 1);
    std::vector<std::string> rows;
    std::size_t perPage = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const Page& page = pages[p];
        // One header, one row and one page number at least: the row count below cannot be zero,
        // and the range between first and last line is valid.
        ASSERT_GE(page.size(), 3u);
        EXPECT_EQ(page.front(), header());
        EXPECT_EQ(page.back(), "Page " + std::to_string(p + 1) + " of " + std::to_string(count));
        const std::size_t onPage = page.size() - 2;
        if (p == 0) {
            perPage = onPage;
        } else if (p + 1 < pages.size()) {
            EXPECT_EQ(onPage, perPage) << "every page but the last is full";
        }
        rows.insert(rows.end(), page.begin() + 1, page.end() - 1);
    }
    EXPECT_EQ(rows, expected) << "every row once, in order";
    // The division rounds up: at 60 rows a page, (1000 + 59) / 60 gives 17, sixteen full pages and
    // one of 40 rows.
    EXPECT_EQ(count, static_cast<int>((1000 + perPage - 1) / perPage));
    std::cout << "1,000 rows: " << count << " pages of " << perPage << " rows\n";
}

TEST(TapePrintRows, RowsOfTheTapeText)
{
    using Row = qwerl::TapePrint::Row;
    EXPECT_EQ(qwerl::TapePrint::RowsOfTapeText(""), std::vector<Row>{});
    // A tab parts number from mark and the closing line break adds no row. Blanks are kept as they
    // are, so " \t " and a bare tab give different rows.
    EXPECT_EQ(qwerl::TapePrint::RowsOfTapeText("12.\t +\r\n \t \r\n\t\r\nOverflow\t \r\n"),
              (std::vector<Row>{{QStringLiteral("12."), QStringLiteral(" +")},
                                {QStringLiteral(" "), QStringLiteral(" ")},
                                {QString(), QString()},
                                {QStringLiteral("Overflow"), QStringLiteral(" ")}}));
}

} // namespace
