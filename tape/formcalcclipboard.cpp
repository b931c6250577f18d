// The tape window's Edit commands: the tape and the result to the clipboard, the clipboard typed
// into the calculator, and the paste options.
#include "tape/formcalc.h"

#include "common/ui/dialogs.h"
#include "tape/formoptions.h"
#include "tape/tapesettingsstore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace qwerl {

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
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QByteArray utf8 = text.toUtf8();
    actOn(m_engine.paste(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                         PasteAddWhereOf(m_pasteAddWhere), m_pasteAddWhat));
}

void FormCalc::copyResult()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_engine.displayCaption()));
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
    m_engine.tape().SetTapeLength(tapeLength);
    refresh();
}

} // namespace qwerl
