// The tape as it is drawn: every mark and every number shows whole in every face and size the
// font dialog offers, also rows printed before the tape font grew. What is painted is recorded
// from the grid itself, text by text, with the font each was drawn in.
#include "tape/tapedelegate.h"

#include "common/tests/scripteddialogs.h"
#include "common/twips.h"
#include "tape/formcalc.h"
#include "tape/tapeengine.h"
#include "tape/tapesettingsstore.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using qwerl::FormCalc;

// A paint device that keeps the texts drawn on it and draws nothing.
class TextRecorder final : public QPaintDevice {
public:
    // Holds its own copy of the font, since the painter's font changes from cell to cell.
    struct Text {
        QString text;
        QFont font;
    };

    explicit TextRecorder(QSize size) : m_size(size) {}
    ~TextRecorder() override = default;

    // The base class declares this const but returns a pointer that can be written through, which
    // is why m_engine is mutable.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<Text>& texts() const { return m_engine.texts; }

    // Matches the full text only: a number that was elided or drawn in pieces is not found, and
    // that is how the tests detect a cut. The pointer leads into the recorder and is valid only
    // while the recorder lives and nothing more is drawn on it.
    const Text* find(const QString& text) const
    {
        for (const Text& t : texts()) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // An inch is 25.4 mm and holds 96 pixels, in whole numbers 254 / 960: a width of 960
        // pixels gives 254 mm.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        // The resolution turns point sizes into pixels: at 96 dots per inch a 12 point font is 16
        // pixels high.
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same scale, so the device pixel ratio comes out as 1.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating missing ones by other drawing calls.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // Returning false would make QPainter::begin fail, and no text would reach the recorder.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // The only drawing call that leaves a trace. Lines, fills and pixmaps go to the empty
        // functions above.
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            texts.push_back({item.text(), item.font()});
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<Text> texts;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// The mark cells the engine prints.
const char* const Marks[] = {" +", " -", " *", " /", " ^", " =", " T", " SQ", " %=", " 1/"};

class TapeDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_window = std::make_unique<FormCalc>(m_dialogs, m_settings);
        m_window->show();
        // The keys go to the application's focus widget, which is null as long as no window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    QTableView* grid() const
    {
        return m_window->findChild<QTableView*>(QStringLiteral("GridTape"));
    }

    // A small key script: blanks only separate, 'R' presses F3, which prints the " SQ" mark, and
    // other characters are typed as they are.
    void type(const char* keys) const
    {
        for (const char* k = keys; *k; ++k) {
            if (*k == ' ')
                continue;
            if (*k == 'R')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            else
                QTest::keyClick(QApplication::focusWidget(), *k);
        }
    }

    void chooseFont(const QString& family, int points, bool bold)
    {
        QFont chosen(family);
        chosen.setPointSize(points);
        chosen.setBold(bold);
        // The answer must be queued before the action is triggered, because the font dialog asks
        // for it while trigger() is still running.
        m_dialogs.fontAnswers.push_back(chosen);
        m_window->findChild<QAction*>(QStringLiteral("mnu_View_1"))->trigger();
    }

    std::unique_ptr<TextRecorder> paintedTape() const
    {
        QWidget* viewport = grid()->viewport();
        auto recorder = std::make_unique<TextRecorder>(viewport->size());
        // Rendering the viewport leaves out headers and scroll bars. Only rows that are scrolled
        // into view are painted, so a test has to look for those.
        viewport->render(recorder.get());
        return recorder;
    }

    QString cell(int row, int column) const
    {
        return grid()->model()->index(row, column).data().toString();
    }
    // Returns the first row with this text in the number column, or -1 when there is none.
    int rowOf(const QString& number) const
    {
        for (int r = 0; r < grid()->model()->rowCount(); ++r) {
            if (cell(r, 0) == number)
                return r;
        }
        return -1;
    }

    // The order of these members matters: they are destroyed from last to first, so the window
    // goes before the dialogs and settings it was given, and the directory with the settings file
    // goes last.
    QTemporaryDir m_config;
    qwerl::TapeSettingsStore m_settings{
        (m_config.path() + QStringLiteral("/qwerl/ROLLSUM.INI")).toStdString()};
    qwerl::ScriptedDialogs m_dialogs;
    std::unique_ptr<FormCalc> m_window;
};

TEST_F(TapeDrawing, MarksAndNumbersAreDrawnWholeInTheDefaultFont)
{
    // 200 + 10% gives the total 220, and the square root key then prints 12 with its own mark.
    type("2 0 0 + 1 0 % 1 2 R");
    const auto painted = paintedTape();
    for (const char* text : {"200.", " +", "10.", " %=", "220.", " T", "12.", " SQ"})
        EXPECT_NE(painted->find(QString::fromLatin1(text)), nullptr)
            << "'" << text << "' is not drawn whole";
}

// Rows keep the text they were printed with; after the font grew, a long number is drawn whole in
// a smaller size of the tape font, never cut.
TEST_F(TapeDrawing, OldRowsAreDrawnWholeAfterTheTapeFontGrew)
{
    // A one and sixty zeros make 1E+60, a number long enough to outgrow its column once the font
    // is larger.
    type("1");
    for (int i = 0; i < 60; ++i)
        type("0");
    type("=");
    const QString number = QStringLiteral("1.00000000000000E+60");
    const int row = rowOf(number);
    ASSERT_GE(row, 0);
    ASSERT_EQ(grid()->font().pointSize(), 8);

    chooseFont(QStringLiteral("Liberation Sans"), 20, true);
    ASSERT_EQ(grid()->font().pointSize(), 20);
    // Guards the premise: if the number still fitted at 20 points, the checks below would not
    // exercise the shrinking.
    ASSERT_GT(QFontMetrics(grid()->font()).horizontalAdvance(number), grid()->columnWidth(0))
        << "the number would fit the new font";
    const auto painted = paintedTape();
    const TextRecorder::Text* drawn = painted->find(number);
    ASSERT_NE(drawn, nullptr) << "the old row is not drawn whole";
    // Only the size may give way; family and weight stay those of the tape font.
    EXPECT_EQ(drawn->font.family(), grid()->font().family());
    EXPECT_EQ(drawn->font.bold(), grid()->font().bold());
    EXPECT_LT(drawn->font.pointSizeF(), 20);
    EXPECT_LE(QFontMetrics(drawn->font).horizontalAdvance(number)
                  + 2 * qwerl::TapeDelegate::CellMargin,
              grid()->columnWidth(0));
    // Fitting is done cell by cell, so the mark in the same row keeps the full size although its
    // number was shrunk.
    const TextRecorder::Text* mark = painted->find(cell(row, 1));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->font, grid()->font()) << "the mark fits and keeps the tape font";
}

// The widest text the tape prints for its width: every format, both signs, every magnitude.
QString WidestNumber(int tapeCharsAcross, const QFontMetrics& metrics)
{
    // An engine of its own, so that trying the formats leaves the window's tape and settings
    // untouched.
    qwerl::TapeEngine engine;
    engine.SetTapeCharsAcross(tapeCharsAcross);
    QString widest;
    // Below any real width, so the first text is always taken.
    int widestAdvance = -1;
    for (int mode = 0; mode <= 2; ++mode) {
        engine.SetNumberFormatMode(mode);
        // The range runs through plain decimals into exponents of two and three digits. The
        // largest value, about 8.9E+300, is still within a double. The eights fill all the digits,
        // and the ones give the short forms.
        for (int exponent = -20; exponent <= 300; ++exponent) {
            for (const double mantissa : {8.88888888888888, -8.88888888888888, 1.0, -1.0}) {
                const QString text = QString::fromStdString(
                    engine.FormatDisplayNumber(mantissa * std::pow(10.0, exponent)));
                const int advance = metrics.horizontalAdvance(text);
                if (advance > widestAdvance) {
                    widest = text;
                    widestAdvance = advance;
                }
            }
        }
    }
    return widest;
}

// In every face and size the font dialog offers: each mark fits the mark column between its
// margins, which keeps four digit widths whenever they hold every mark; the widest number the tape
// prints fits the number column, unless it did not fit even beside a four-digit mark column, and
// then it is drawn whole in a smaller size; TapeCharsAcross is the grid's width in digit widths.
TEST_F(TapeDrawing, ColumnsHoldEveryMarkAndNumberInEveryFaceAndSize)
{
    const int margins = 2 * qwerl::TapeDelegate::CellMargin;
    // At 96 dots per inch 4050 twips are 270 pixels, since an inch has 1440 twips.
    const int gridPixels = qwerl::TwipsToPixels(4050);
    const int columns = grid()->viewport()->width();
    const struct {
        const char* family;
        bool bold;
    } faces[] = {{"Liberation Sans", true},
                 {"Liberation Sans", false},
                 {"DejaVu Sans", false},
                 {"DejaVu Sans", true}};
    for (const auto& face : faces) {
        for (int points = 6; points <= 20; ++points) {
            // Names face and size in each failure, as the loops run through 60 fonts within one
            // test.
            SCOPED_TRACE(std::string(face.family) + (face.bold ? " bold " : " ")
                         + std::to_string(points));
            chooseFont(QString::fromLatin1(face.family), points, face.bold);
            const QFont font = grid()->font();
            // These show that the choice reached the grid. QFont returns the family that was asked
            // for, so they do not show which installed face is used for drawing.
            ASSERT_EQ(font.family(), QString::fromLatin1(face.family));
            ASSERT_EQ(font.pointSize(), points);
            const QFontMetrics metrics(font);
            // The average over all ten digits, rounded down to whole pixels.
            const int digit = metrics.horizontalAdvance(QStringLiteral("0123456789")) / 10;
            const int across = m_window->engine().TapeCharsAcross();
            // With digits 7 pixels wide, 270 pixels give 270 / 7 = 38 characters.
            EXPECT_EQ(across, gridPixels / digit);
            // The columns fill the viewport exactly, so pixels given to the mark column are taken
            // from the number column.
            EXPECT_EQ(grid()->columnWidth(0) + grid()->columnWidth(1), columns);

            int widestMark = 0;
            for (const char* mark : Marks) {
                const int advance = metrics.horizontalAdvance(QString::fromLatin1(mark));
                widestMark = std::max(widestMark, advance);
                EXPECT_LE(advance + margins, grid()->columnWidth(1)) << "'" << mark << "'";
            }
            // When a mark needs more than four digit widths the column may grow, and only the fit
            // checked above is required.
            if (widestMark + margins <= 4 * digit) {
                EXPECT_EQ(grid()->columnWidth(1), 4 * digit);
            }

            const QString number = WidestNumber(across, metrics);
            const int advance = metrics.horizontalAdvance(number);
            // Measured against a mark column of four digits, not the actual one. A number that
            // would have fitted there must also fit in full size when the marks have widened their
            // column; only a number too wide even then may be drawn smaller.
            if (advance + margins > columns - 4 * digit) {
                // Asks the delegate directly for the font it would use, which spares typing and
                // painting such a number for each font.
                const QFont drawn =
                    qwerl::TapeDelegate::FittedFont(font, number, grid()->columnWidth(0));
                EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(number) + margins,
                          grid()->columnWidth(0))
                    << number.toStdString();
                EXPECT_EQ(drawn.family(), font.family());
            } else {
                EXPECT_LE(advance + margins, grid()->columnWidth(0)) << number.toStdString();
            }
        }
    }
}

} // namespace
