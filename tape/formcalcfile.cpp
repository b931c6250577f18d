// The tape window's File commands: New tape, Save tape, Save tape As and Print Tape.
#include "tape/formcalc.h"

#include "common/ui/dialogs.h"
#include "tape/atomicfile.h"
#include "tape/tapeprint.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QTableView>

namespace qwerl {

namespace {

QString MainTitle() { return QStringLiteral("Rollsum"); }

// Page margins for a print, before the print dialog lets the user change them.
constexpr double PrintMarginMillimetres = 15;

} // namespace

void FormCalc::newTape()
{
    m_engine.newTape();
    m_tapeFileName.clear();
    setWindowTitle(MainTitle());
    refresh();
}

void FormCalc::saveTape()
{
    if (m_tapeFileName.isEmpty())
        saveTapeAs();
    else
        SaveTapeFile(m_tapeFileName);
}

void FormCalc::saveTapeAs()
{
    SaveFileRequest request;
    request.title = QStringLiteral("Save Tape As");
    request.proposedPath =
        m_tapeFileName.isEmpty() ? QStringLiteral("TAPEFILE.TAP") : m_tapeFileName;
    request.filters = {QStringLiteral("Tape Files (*.tap)"), QStringLiteral("Text Files (*.txt)")};
    request.defaultSuffix = QStringLiteral("TAP");
    const std::optional<QString> path = m_dialogs.chooseSaveFile(this, request);
    if (!path || path->isEmpty())
        return;
    // The name and the caption change only once the file really holds the tape.
    if (!SaveTapeFile(*path))
        return;
    m_tapeFileName = *path;
    setWindowTitle(MainTitle() + QStringLiteral(" - (") + m_tapeFileName + QStringLiteral(")"));
}

bool FormCalc::SaveTapeFile(const QString& path)
{
    const std::string text = selectedTapeText();
    // A tape file with a second name is written in place, so that the other name sees it too.
    const WriteResult result = WriteFileKeepingLinks(QFile::encodeName(path).toStdString(), text);
    if (result.written())
        return true;
    m_dialogs.showMessage(this, MainTitle(),
                          QStringLiteral("The tape could not be saved to %1.\n\n%2")
                              .arg(QDir::toNativeSeparators(path),
                                   QString::fromStdString(result.reason())),
                          MessageKind::Warning);
    return false;
}

void FormCalc::printTape()
{
    // What Copy would take: the selected rows, or the whole tape; nothing to print, no dialog.
    std::vector<TapePrint::Row> rows = TapePrint::RowsOfTapeText(selectedTapeText());
    if (rows.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_tapeFileName.isEmpty() ? MainTitle()
                                                : QFileInfo(m_tapeFileName).fileName());
    printer.setPageMargins(QMarginsF(PrintMarginMillimetres, PrintMarginMillimetres,
                                     PrintMarginMillimetres, PrintMarginMillimetres),
                           QPageLayout::Millimeter);
    if (!m_dialogs.choosePrinter(this, printer))
        return;
    const QString title = m_tapeFileName.isEmpty() ? MainTitle()
                                                   : MainTitle() + QStringLiteral(" - (")
                                                         + QDir::toNativeSeparators(m_tapeFileName)
                                                         + QStringLiteral(")");
    const TapePrint print(std::move(rows), m_gridTape->font(), title,
                          QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    if (!print.print(printer))
        m_dialogs.showMessage(this, MainTitle(), QStringLiteral("The tape could not be printed."),
                              MessageKind::Warning);
}

} // namespace qwerl
