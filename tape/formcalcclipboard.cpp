// The tape window's Edit commands: the tape, the result and its plain value to the clipboard, the
// clipboard typed into the calculator, and the paste options.
#include "tape/formcalc.h"

#include "common/ui/clipboardtext.h"
#include "common/ui/dialogs.h"
#include "tape/formoptions.h"
#include "tape/tapesettingsstore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace qwerl {

namespace {

// The progress bar's steps: a paste's bytes can outgrow an int.
constexpr int PasteProgressSteps = 1000;

} // namespace

std::string FormCalc::selectedTapeText() const
{
    int first = 0;
    int last = 0;
    const QModelIndexList rows = m_gridTape->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        first = last = rows.front().row();
        for (const QModelIndex& row : rows) {
            first = std::min(first, row.row());
            last = std::max(last, row.row());
        }
    }
    return m_engine.tape().GetTapeText(first, last);
}

void FormCalc::copyTape()
{
    const std::string text = selectedTapeText();
    if (text.empty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

void FormCalc::pasteIntoCalculator()
{
    if (m_paste)
        return; // the progress dialog keeps the menu out of reach while a paste runs
    // The progress dialog's delay counts from here, the clipboard's transfer included.
    const auto began = std::chrono::steady_clock::now();
    m_pasteText = ClipboardTextBytes();
    if (m_pasteText.isEmpty())
        return;
    auto paste = std::make_unique<PasteSlicer>(
        m_engine,
        std::string_view(m_pasteText.constData(), static_cast<std::size_t>(m_pasteText.size())),
        PasteAddWhereOf(m_pasteAddWhere), m_pasteAddWhat, PasteSlicer::SliceBytes, DecodedUtf8);
    paste->typeSlice();
    if (paste->finished()) {
        m_pasteText.clear();
        actOn(paste->outcome());
        return;
    }
    // The rest goes on a slice per turn of the event loop, so that the program still answers the
    // desktop, a termination signal and the progress dialog's Cancel.
    m_paste = std::move(paste);
    m_pasteProgress =
        m_dialogs.startProgress(this, QStringLiteral("Rollsum"), QStringLiteral("Pasting..."),
                                PasteProgressSteps, began);
    if (m_pasteTimer == nullptr) {
        m_pasteTimer = new QTimer(this);
        m_pasteTimer->setSingleShot(true);
        m_pasteTimer->setInterval(0);
        connect(m_pasteTimer, &QTimer::timeout, this, &FormCalc::typePasteSlice);
    }
    refresh();
    m_pasteTimer->start();
}

void FormCalc::typePasteSlice()
{
    if (!m_paste)
        return;
    if (m_pasteProgress->wasCanceled()) {
        endPaste();
        return;
    }
    m_paste->typeSlice();
    if (m_paste->finished()) {
        endPaste();
        return;
    }
    const std::uint64_t steps = std::uint64_t{m_paste->typedBytes()} * PasteProgressSteps
                                / std::uint64_t{m_paste->totalBytes()};
    m_pasteProgress->setValue(static_cast<int>(steps));
    refresh();
    m_pasteTimer->start();
}

void FormCalc::cancelPaste() { endPaste(); }

void FormCalc::endPaste()
{
    if (!m_paste)
        return;
    m_pasteTimer->stop();
    const TapeOutcome outcome = m_paste->outcome();
    m_pasteProgress.reset();
    m_paste.reset();
    m_pasteText.clear();
    actOn(outcome);
}

void FormCalc::copyResult()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_engine.displayCaption()));
}

void FormCalc::copyValue()
{
    // With no number shown, the clipboard keeps what it holds, as Copy does with no tape.
    const std::string value = m_engine.DisplayValueText();
    if (!value.empty())
        QGuiApplication::clipboard()->setText(QString::fromStdString(value));
}

void FormCalc::pasteOptions()
{
    m_formOptions->Fill(m_pasteAddWhere, m_pasteAddWhat, TapeLength());
    if (m_dialogs.runModal(m_formOptions) != QDialog::Accepted)
        return;
    m_pasteAddWhere = std::max(0, m_formOptions->pasteAddWhere());
    m_pasteAddWhat = std::max(0, m_formOptions->pasteAddWhat());
    const int tapeLength = m_formOptions->TapeLength();
    m_settings.WritePasteOptions(tapeLength, m_pasteAddWhere, m_pasteAddWhat);
    m_engine.SetTapeLength(tapeLength);
    refresh();
}

} // namespace qwerl
