#pragma once

// Answers the program's modal dialogs in widget tests. Each kind of dialog takes its answers from a
// queue the test fills beforehand; a dialog that nobody expected fails the test (and is answered
// as cancelled) instead of blocking it. Every message shown is recorded, and every progress dialog
// with the values it was given.
#include "common/ui/dialogs.h"

#include <QFont>

#include <deque>
#include <functional>
#include <vector>

namespace qwerl {

class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        QString title;
        QString text;
        MessageKind kind;
    };
    struct Prompt {
        QString title;
        QString prompt;
    };
    struct ProgressLog {
        QString title;
        QString label;
        int maximum = 0;
        std::chrono::steady_clock::time_point began;
        std::vector<int> values;
        bool open = true; // until the window destroys it
    };

    std::vector<Message> messages;
    std::vector<Prompt> prompts;
    std::vector<FontRequest> fontRequests;
    std::vector<SaveFileRequest> saveRequests;
    std::deque<ProgressLog> progresses;

    std::deque<QString> textAnswers;
    std::vector<NumberRequest> numberRequests;
    // The number dialog's answers, typed one after another until one is taken or nothing
    // (Cancel) comes; a text the request refuses keeps the dialog open.
    std::deque<std::optional<QString>> numberAnswers;
    // The reasons the number dialog gave for the texts it refused.
    std::vector<QString> numberRefusals;
    std::deque<std::optional<QFont>> fontAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    // The print dialog: the PDF file it prints to, as the dialog's "Print to File (PDF)" sets the
    // printer; nothing, cancelled.
    std::deque<std::optional<QString>> printAnswers;
    // Each answer may work the dialog's controls, then returns its result code.
    std::deque<std::function<int(QDialog*)>> modalAnswers;
    // Called while a message box would be open (for example to check what the window does then).
    std::function<void(const Message&)> onMessage;
    // A progress reports Cancel once it has been given this many values; -1, never.
    int cancelProgressAfter = -1;

    ~ScriptedDialogs() override;

    void showMessage(QWidget* parent, const QString& title, const QString& text,
                     MessageKind kind) override;
    QString askText(QWidget* parent, const QString& title, const QString& prompt) override;
    std::optional<QString> askNumber(QWidget* parent, const NumberRequest& request) override;
    std::optional<QFont> chooseFont(QWidget* parent, const FontRequest& request) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const SaveFileRequest& request) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    int runModal(QDialog* dialog) override;
    std::unique_ptr<Progress> startProgress(QWidget* parent, const QString& title,
                                            const QString& label, int maximum,
                                            std::chrono::steady_clock::time_point began) override;
};

} // namespace qwerl
