// The tape window's Undo, Redo and Correct Entry...: the engine keeps the record, the window asks
// and redraws.
#include "tape/formcalc.h"

#include "common/ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

namespace qwerl {

void FormCalc::refreshEditItems()
{
    m_editItems[EDIT_UNDO]->setEnabled(m_engine.canUndo());
    m_editItems[EDIT_REDO]->setEnabled(m_engine.canRedo());
    m_editItems[EDIT_CORRECT_ENTRY]->setEnabled(m_engine.canCorrectEntry(currentTapeRow()));
}

int FormCalc::currentTapeRow() const
{
    const QModelIndex current = m_gridTape->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FormCalc::undo()
{
    if (m_engine.undo())
        refresh();
}

void FormCalc::redo()
{
    if (m_engine.redo())
        refresh();
}

void FormCalc::correctEntry(int row)
{
    if (!m_engine.canCorrectEntry(row))
        return;
    const QString shown = QString::fromStdString(m_engine.entryTextOf(row));
    NumberRequest request;
    request.title = QStringLiteral("Correct Entry");
    request.prompt = QStringLiteral("&Number:");
    request.text = shown;
    request.problem = [](const QString& text) {
        const std::optional<std::string> problem = TapeEngine::EntryTextProblem(text.toStdString());
        return problem ? QString::fromStdString(*problem) : QString();
    };
    const std::optional<QString> text = m_dialogs.askNumber(this, request);
    // OK on the number as shown changes nothing, not even what Undo undoes.
    if (!text || *text == shown)
        return;
    if (!m_engine.CorrectEntry(row, text->toStdString()))
        return;
    refresh();
    // The corrected row stays the current one, for the next correction.
    if (row < m_engine.tape().rowCount())
        m_gridTape->selectionModel()->setCurrentIndex(m_gridTape->model()->index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
}

} // namespace qwerl
