#pragma once

// The launcher's text box: a multi-line edit that holds at most MaxTextLength characters, as the
// classic multi-line edit control did. A paste, a drop or a typed key that would make the text
// longer is refused whole, with a beep; replacing a selection counts what it removes. The bound
// also keeps the box quick: laying out one unbroken line costs time that grows with the square of
// its length.
#include <QPlainTextEdit>

namespace qwerl {

class LimitedTextEdit final : public QPlainTextEdit {
public:
    static constexpr int MaxTextLength = 32767;

    using QPlainTextEdit::QPlainTextEdit;

    // Replaces the selection with `text`, or inserts it at the insertion point; false (after a
    // beep) when the result would be too long.
    bool insertWhole(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The text's length, a line break counted as one character.
    int textLength() const;
    // Whether `text` may replace the selection; beeps when it may not.
    bool admits(const QString& text) const;
};

} // namespace qwerl
