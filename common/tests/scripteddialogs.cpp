/*
 * Stands in for the program's dialogs in tests by answering from queues instead of opening
 * anything. A call that takes an answer records its request where a log for it exists, then pops
 * the front of its queue, so answers must be queued in the order the dialogs will come. An empty
 * queue adds a test failure and yields the cancelled result, which lets the code under test run
 * on. Progress dialogs need no answers: their handles write into a log kept by the ScriptedDialogs
 * object, which must therefore outlive them.
 */
#include "common/tests/scripteddialogs.h"

#include <QDialog>
#include <QPrinter>

#include <gtest/gtest.h>

namespace qwerl {

namespace {

// Finds its log entry by index at each use; startProgress only appends, so later progresses leave
// the index right.
class ScriptedProgress final : public Progress {
public:
    ScriptedProgress(ScriptedDialogs& dialogs, std::size_t index)
        : m_dialogs(dialogs), m_index(index)
    {}
    ~ScriptedProgress() override { log().open = false; }

    void setValue(int value) override { log().values.push_back(value); }
    bool wasCanceled() const override
    {
        // With 2, the first value leaves this false and the second makes it true; with 0 it is
        // true before any value has come.
        const int after = m_dialogs.cancelProgressAfter;
        return after >= 0
               && m_dialogs.progresses[m_index].values.size() >= static_cast<std::size_t>(after);
    }

private:
    ScriptedDialogs::ProgressLog& log() { return m_dialogs.progresses[m_index]; }

    ScriptedDialogs& m_dialogs;
    std::size_t m_index;
};

} // namespace

// A leftover answer means that an expected dialog never came, so the test fails when this object
// is destroyed.
ScriptedDialogs::~ScriptedDialogs()
{
    EXPECT_TRUE(textAnswers.empty()) << "prompt answers left unused";
    EXPECT_TRUE(numberAnswers.empty()) << "number dialog answers left unused";
    EXPECT_TRUE(fontAnswers.empty()) << "font dialog answers left unused";
    EXPECT_TRUE(saveAnswers.empty()) << "save dialog answers left unused";
    EXPECT_TRUE(modalAnswers.empty()) << "modal dialog answers left unused";
}

void ScriptedDialogs::showMessage(QWidget*, const QString& title, const QString& text,
                                  MessageKind kind)
{
    messages.push_back({title, text, kind});
    if (onMessage)
        onMessage(messages.back());
}

QString ScriptedDialogs::askText(QWidget*, const QString& title, const QString& prompt)
{
    prompts.push_back({title, prompt});
    if (textAnswers.empty()) {
        ADD_FAILURE() << "unexpected input prompt: " << prompt.toStdString();
        return {};
    }
    QString answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::askNumber(QWidget*, const NumberRequest& request)
{
    numberRequests.push_back(request);
    if (numberAnswers.empty())
        ADD_FAILURE() << "unexpected number dialog: " << request.title.toStdString();
    // Refused texts are used up within one call: if "abc" is refused and "5" accepted, the reason
    // for "abc" is recorded and "5" returned. Running out of answers ends as Cancel does.
    while (!numberAnswers.empty()) {
        const std::optional<QString> answer = numberAnswers.front();
        numberAnswers.pop_front();
        if (!answer)
            return std::nullopt;
        const QString problem = request.problem ? request.problem(*answer) : QString();
        if (problem.isEmpty())
            return answer;
        numberRefusals.push_back(problem);
    }
    return std::nullopt;
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const FontRequest& request)
{
    fontRequests.push_back(request);
    if (fontAnswers.empty()) {
        ADD_FAILURE() << "unexpected font dialog";
        return std::nullopt;
    }
    std::optional<QFont> answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::chooseSaveFile(QWidget*, const SaveFileRequest& request)
{
    saveRequests.push_back(request);
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    // Cancelled or a name; an optional<QString> copied whole makes GCC warn of an uninitialised
    // string in the empty case.
    const bool cancelled = !saveAnswers.front().has_value();
    // Cancel and an accepted empty name both give an empty string here, so only the flag read
    // beforehand tells them apart.
    const QString name = saveAnswers.front().value_or(QString());
    saveAnswers.pop_front();
    if (cancelled)
        return std::nullopt;
    return name;
}

bool ScriptedDialogs::choosePrinter(QWidget*, QPrinter& printer)
{
    if (printAnswers.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    const bool cancelled = !printAnswers.front().has_value();
    const QString file = printAnswers.front().value_or(QString());
    printAnswers.pop_front();
    if (cancelled)
        return false;
    printer.setPrinterName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

int ScriptedDialogs::runModal(QDialog* dialog)
{
    if (modalAnswers.empty()) {
        ADD_FAILURE() << "unexpected modal dialog " << dialog->objectName().toStdString();
        return QDialog::Rejected;
    }
    // Copied and popped before it runs, so an answer that leads to another modal dialog finds that
    // dialog's answer at the front.
    std::function<int(QDialog*)> answer = modalAnswers.front();
    modalAnswers.pop_front();
    const int result = answer(dialog);
    // Code that reads the dialog's result() afterwards sees the same code as the caller gets.
    dialog->setResult(result);
    return result;
}

std::unique_ptr<Progress>
ScriptedDialogs::startProgress(QWidget*, const QString& title, const QString& label, int maximum,
                               std::chrono::steady_clock::time_point began)
{
    progresses.push_back({title, label, maximum, began, {}, true});
    return std::make_unique<ScriptedProgress>(*this, progresses.size() - 1);
}

} // namespace qwerl
