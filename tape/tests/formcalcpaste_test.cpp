// A long paste through the tape window: it goes on from the event loop behind a progress dialog,
// ends with the total one uninterrupted paste gives, and Cancel leaves what was typed until then.
#include "tape/formcalc.h"

#include "common/tests/recordingmimedata.h"
#include "common/tests/scripteddialogs.h"
#include "tape/pasteslicer.h"
#include "tape/tapesettingsstore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using qwerl::FormCalc;
using qwerl::PasteSlicer;
using qwerl::TapeEngine;

// Numbers one a line, CR LF, then "=": a little over four slices.
std::string Column()
{
    std::string text;
    for (int i = 0; text.size() < 4 * PasteSlicer::SliceBytes + 100; ++i)
        text += std::to_string(100 + (i * 37) % 900) + "." + std::to_string(10 + i % 90) + "\r\n";
    return text + "=";
}

// What the user sees and what decides the next key: the display, the state, the rows printed so
// far and the newest of them.
std::string Seen(const TapeEngine& engine)
{
    const qwerl::PaperTape& tape = engine.tape();
    const int rows = tape.rowCount();
    return engine.displayCaption() + "|" + std::to_string(static_cast<int>(engine.CalcState()))
           + "|" + engine.EntryText() + "|" + std::to_string(engine.Accumulator()) + "|"
           + std::to_string(tape.rowsAppended()) + " rows|"
           + tape.GetTapeText(std::max(0, rows - 6), rows - 1);
}

class FormCalcPasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(QDir().mkpath(m_config.path() + QStringLiteral("/qwerl")));
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Options]\nTapeLength=1000\nPasteAddWhere=2\nPasteAddWhat=0\n");
    }

    QString iniPath() const { return m_config.path() + QStringLiteral("/qwerl/ROLLSUM.INI"); }

    void pasteCommand() const
    {
        m_window->findChild<QAction*>(QStringLiteral("mnu_Edit_1"))->trigger();
    }

    FormCalc& open(qwerl::Dialogs& shownWith)
    {
        m_window = std::make_unique<FormCalc>(shownWith, settings);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    // Pastes the text; returns the engine as it was just before, to paste into at once.
    TapeEngine paste(const std::string& text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        TapeEngine before = m_window->engine();
        pasteCommand();
        return before;
    }

    // Runs the event loop until the paste has ended.
    void waitForPaste() const
    {
        QDeadlineTimer deadline(60000);
        while (m_window->isPasting() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(m_window->isPasting());
    }

    QString display() const
    {
        return m_window->findChild<QLabel*>(QStringLiteral("PanelResult"))->text();
    }

    QTemporaryDir m_config;
    qwerl::TapeSettingsStore settings{iniPath().toStdString()};
    qwerl::ScriptedDialogs dialogs;
    std::unique_ptr<FormCalc> m_window;
};

TEST_F(FormCalcPasteTest, ALongPasteGoesOnFromTheEventLoopToTheSameTotal)
{
    open(dialogs);
    const std::string text = Column();
    TapeEngine reference = paste(text);
    ASSERT_TRUE(m_window->isPasting()) << "the paste waits for the event loop after one slice";
    ASSERT_EQ(dialogs.progresses.size(), 1u);
    EXPECT_EQ(dialogs.progresses[0].title, QStringLiteral("Rollsum"));
    EXPECT_TRUE(dialogs.progresses[0].open);

    waitForPaste();
    const qwerl::TapeOutcome outcome =
        reference.paste(text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
    EXPECT_EQ(Seen(m_window->engine()), Seen(reference));
    EXPECT_EQ(display(), QString::fromStdString(reference.displayCaption()));
    EXPECT_EQ(m_window->PressedButton(), outcome.pressedButton);
    const qwerl::ScriptedDialogs::ProgressLog& progress = dialogs.progresses[0];
    EXPECT_FALSE(progress.open);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_LE(progress.values.back(), progress.maximum);
}

TEST_F(FormCalcPasteTest, TheClipboardIsReadOnceAsBytesAndTheProgressCountsFromBeforeTheRead)
{
    open(dialogs);
    auto reads = std::make_shared<std::vector<qwerl::testing::MimeRead>>();
    auto* mime = new qwerl::testing::RecordingMimeData(reads);
    mime->setText(QString::fromStdString(Column()));
    QGuiApplication::clipboard()->setMimeData(mime);

    pasteCommand();
    ASSERT_TRUE(m_window->isPasting());
    waitForPaste();

    ASSERT_EQ(reads->size(), 1u);
    EXPECT_EQ(reads->front().type, QMetaType::QByteArray) << "the text was read as a QString";
    ASSERT_EQ(dialogs.progresses.size(), 1u);
    // The dialog's delay runs from the paste command, the clipboard's transfer included.
    EXPECT_LE(dialogs.progresses[0].began, reads->front().at);
}

// Bytes that are no UTF-8 are typed as what decoding the whole text gives, also where they straddle
// the edge of a slice. "Add after each Number" presses "+" for every character that is no digit,
// so each replacement character counts.
TEST_F(FormCalcPasteTest, BytesThatAreNoUtf8AreTypedAsTheWholeTextDecoded)
{
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Options]\nTapeLength=1000\nPasteAddWhere=1\nPasteAddWhat=0\n");
    file.close();
    open(dialogs);
    const std::string junk[] = {"\x80",     "\xC3",     "\xE2\x82",    "\xF0\x9F\x98",
                                "\xC0\xAF", "\xFF\xFE", "\xED\xA0\x80"};
    std::string raw;
    for (std::size_t slice = 1; slice <= 3; ++slice) {
        for (const std::string& bytes : junk)
            raw += "12" + bytes + "3";
        raw.resize(slice * PasteSlicer::SliceBytes - 1, '5');
        raw += junk[slice];
    }
    raw += "=";
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"),
                  QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    TapeEngine reference = m_window->engine();

    pasteCommand();
    waitForPaste();

    (void)reference.paste(
        QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())).toUtf8().toStdString(),
        qwerl::PasteAddWhere::PASTE_ADD_AFTER_NUMBER, 0);
    EXPECT_EQ(Seen(m_window->engine()), Seen(reference));
}

TEST_F(FormCalcPasteTest, AShortPasteIsTypedAtOnceWithoutProgress)
{
    open(dialogs);
    paste("12\r\n30\r\n=");
    EXPECT_FALSE(m_window->isPasting());
    EXPECT_TRUE(dialogs.progresses.empty());
    EXPECT_EQ(display(), QStringLiteral("42."));
}

// Cancel in the dialog, and the program stopping the paste as it ends (a termination signal, the
// end of the session, "Done").
class FormCalcPasteCancel : public FormCalcPasteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FormCalcPasteCancel, LeavesWhatWasTyped)
{
    const bool fromDialog = GetParam();
    open(dialogs);
    const std::string text = Column();
    if (fromDialog)
        dialogs.cancelProgressAfter = 2;
    const TapeEngine before = paste(text);
    if (fromDialog) {
        waitForPaste();
    } else {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        m_window->cancelPaste();
        EXPECT_FALSE(m_window->isPasting());
    }
    EXPECT_FALSE(dialogs.progresses.at(0).open);
    const std::string seen = Seen(m_window->engine());

    // The same text typed slice by slice into the engine as it was: one of its prefixes is what
    // the window holds, and not the whole.
    TapeEngine reference = before;
    PasteSlicer slicer(reference, text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
    bool matched = false;
    while (!matched && !slicer.finished()) {
        slicer.typeSlice();
        matched = Seen(reference) == seen;
    }
    EXPECT_TRUE(matched) << "the window's state is no prefix of the paste";
    EXPECT_FALSE(slicer.finished()) << "the paste was not stopped";
    EXPECT_EQ(display(), QString::fromStdString(reference.displayCaption()));
    EXPECT_EQ(m_window->PressedButton(), slicer.outcome().pressedButton);

    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Seen(m_window->engine()), seen) << "typing went on after the stop";
}

INSTANTIATE_TEST_SUITE_P(Stops, FormCalcPasteCancel, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? "CancelInTheDialog" : "CancelPasteCalled";
                         });

// The real progress dialog: no key or click reaches the window while the paste runs, though the
// dialog is not shown yet; once the paste is over, they do again.
TEST_F(FormCalcPasteTest, NoInputReachesTheWindowDuringAPaste)
{
    qwerl::QtDialogs qtDialogs;
    open(qtDialogs);
    const std::string text = Column();
    TapeEngine reference = paste(text);
    ASSERT_TRUE(m_window->isPasting());
    auto* dialog = m_window->findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isHidden()) << "the dialog shows only after a moment";
    // Modal to its window; the other windows are kept out of reach by the progress itself.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);

    auto* seven = m_window->findChild<QPushButton*>(QStringLiteral("TCButton_7"));
    QTest::keyClick(m_window.get(), '9');
    QTest::mouseClick(seven, Qt::LeftButton);
    waitForPaste();
    EXPECT_EQ(m_window->findChild<QProgressDialog*>(), nullptr);
    (void)reference.paste(text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
    EXPECT_EQ(Seen(m_window->engine()), Seen(reference));

    QTest::mouseClick(seven, Qt::LeftButton);
    EXPECT_EQ(m_window->engine().EntryText(), "7");
}

} // namespace
