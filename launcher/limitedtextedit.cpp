#include "launcher/limitedtextedit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace qwerl {

namespace {

// The characters `text` adds once inserted: a CR LF pair becomes a single line break.
qsizetype InsertedLength(const QString& text)
{
    return text.size() - text.count(QStringLiteral("\r\n"));
}

// What a key press types into a plain text edit, or "" when it types nothing.
QString TypedText(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QString();
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint() ? text : QString();
}

} // namespace

int LimitedTextEdit::textLength() const
{
    // The document counts one more character than it shows: the end of its last block.
    return document()->characterCount() - 1;
}

bool LimitedTextEdit::admits(const QString& text) const
{
    const QTextCursor cursor = textCursor();
    const qsizetype kept = textLength() - (cursor.selectionEnd() - cursor.selectionStart());
    if (kept + InsertedLength(text) <= MaxTextLength)
        return true;
    QApplication::beep();
    return false;
}

bool LimitedTextEdit::insertWhole(const QString& text)
{
    if (!admits(text))
        return false;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    return true;
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertWhole(source->text());
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = TypedText(*event);
    if (!typed.isEmpty() && !admits(typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !admits(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace qwerl
