/*
 * Asks for a number as text and closes with OK only when the request's own check finds no problem.
 * The constructor builds the controls and connects them; accept() runs the check and either shows
 * the reason or lets QDialog finish.
 */
#include "common/ui/numberdialog.h"

#include "common/ui/motifhints.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qwerl {

NumberDialog::NumberDialog(const NumberRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_request(request)
{
    setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(request.prompt, this);
    m_text = new QLineEdit(request.text, this);
    m_text->setObjectName(QStringLiteral("NumberText"));
    // Typing at once replaces the number shown.
    m_text->selectAll();
    prompt->setBuddy(m_text);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("NumberReason"));
    m_reason->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NumberDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NumberDialog::reject);
    // A new text clears the reason given for the one before.
    connect(m_text, &QLineEdit::textEdited, m_reason, &QLabel::clear);
    layout->addWidget(prompt);
    layout->addWidget(m_text);
    layout->addWidget(m_reason);
    layout->addWidget(buttons);
    // The size is settled here, while the reason is still empty, and stays the same when one
    // appears. A hint 250 pixels wide becomes 320; one of 400 stays 400.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    KeepFixedWindowMotifHints(this);
}

QString NumberDialog::text() const { return m_text->text(); }

void NumberDialog::accept()
{
    // A request without a check takes any text, and an empty answer from the check means
    // acceptance.
    const QString problem = m_request.problem ? m_request.problem(text()) : QString();
    if (!problem.isEmpty()) {
        m_reason->setText(problem);
        m_text->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

} // namespace qwerl
