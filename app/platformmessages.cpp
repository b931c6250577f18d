/*
 * Messages that arrive between install() and opened() are copied into one mutex-guarded list
 * instead of being printed. A fatal message in that span turns the collected texts into a single
 * line on standard error and ends the process with status 1. Otherwise opened() puts the saved
 * handler back and replays the list through it, minus what other platform plugins said. install()
 * has to come first, because opened() restores the handler that install() saved.
 */
#include "app/platformmessages.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qwerl {

namespace {

// The strings are owned copies: QMessageLogContext holds bare pointers, which need not outlive the
// handler call.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString file;
    int line;
    QByteArray function;
    QString text;
};

QtMessageHandler& PreviousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

std::mutex& HeldMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<HeldMessage>& Held()
{
    static QList<HeldMessage> messages;
    return messages;
}

// The loader's own warnings repeat the fatal message; only the plugins' ones say what went wrong.
bool FromPluginLoader(const QByteArray& category) { return category == "qt.qpa.plugin"; }

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Null until install() has stored a handler; a message passed before that is dropped.
    if (PreviousHandler() != nullptr)
        PreviousHandler()(type, context, text);
}

// The line said when no platform opens: the plugins' own reasons, each once.
QString NoDisplayLine(const QStringList& warnings)
{
    QStringList reasons;
    for (const QString& warning : warnings) {
        // Line breaks and runs of spaces become single spaces, so the output stays on one line and
        // warnings that differ only in spacing count once.
        const QString reason = warning.simplified();
        if (!reason.isEmpty() && !reasons.contains(reason))
            reasons.append(reason);
    }
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("no platform plugin could be initialized"));
    return QStringLiteral("qwerl: cannot open a display: %1; qwerl is a desktop program")
        .arg(reasons.join(QStringLiteral(", ")));
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        QStringList warnings;
        const std::lock_guard lock(HeldMutex());
        for (const HeldMessage& message : Held()) {
            if (!FromPluginLoader(message.category))
                warnings.append(message.text);
        }
        std::fputs(qPrintable(NoDisplayLine(warnings) + QLatin1Char('\n')), stderr);
        // _Exit runs no static destructors or atexit handlers and need not flush streams, so the
        // line is flushed first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(HeldMutex());
    Held().append({type, context.category, QString::fromUtf8(context.file), context.line,
                   QByteArray(context.function), text});
}

} // namespace

void PlatformMessages::install() { PreviousHandler() = qInstallMessageHandler(WhileOpening); }

void PlatformMessages::opened(const QString& platformName)
{
    // Goes before the lock: a message raised during the replay would otherwise re-enter
    // WhileOpening and lock the same non-recursive mutex again.
    qInstallMessageHandler(PreviousHandler());
    // "wayland-egl" speaks as qt.qpa.wayland. Another plugin's messages are about an attempt that
    // failed before this one opened.
    const QByteArray own = "qt.qpa." + platformName.section(QLatin1Char('-'), 0, 0).toLatin1();
    const std::lock_guard lock(HeldMutex());
    for (const HeldMessage& message : std::as_const(Held())) {
        // With own "qt.qpa.wayland", "qt.qpa.wayland.input" is kept and "qt.qpa.xcb" is skipped,
        // as is the loader's "qt.qpa.plugin". Categories without the "qt.qpa." prefix pass.
        const bool otherPlugin = message.category.startsWith("qt.qpa.") && message.category != own
                                 && !message.category.startsWith(own + '.');
        if (otherPlugin)
            continue;
        // A named local, because the context below keeps only pointers into these bytes.
        const QByteArray file = message.file.toUtf8();
        const QMessageLogContext context(file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        Pass(message.type, context, message.text);
    }
    Held().clear();
}

} // namespace qwerl
