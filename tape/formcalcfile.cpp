// The tape window's File commands: New tape, Save tape and Save tape As.
#include "tape/formcalc.h"

#include "common/ui/dialogs.h"
#include "tape/atomicfile.h"

#include <QDir>
#include <QFile>

namespace qwerl {

namespace {

QString MainTitle() { return QStringLiteral("Rollsum"); }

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
    const std::optional<std::string> failure =
        WriteFileKeepingLinks(QFile::encodeName(path).toStdString(), text);
    if (!failure)
        return true;
    m_dialogs.showMessage(this, MainTitle(),
                          QStringLiteral("The tape could not be saved to %1.\n\n%2")
                              .arg(QDir::toNativeSeparators(path),
                                   QString::fromStdString(*failure)),
                          MessageKind::Warning);
    return false;
}

} // namespace qwerl
