#include "launcher/about.h"

#include "common/ui/geometry.h"
#include "common/ui/legacyfont.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace qwerl {

About::About(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsSize(4875, 2955));

    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);

    // The heading has no text of its own in the layout; the program's name gives the box a purpose.
    m_label1 = new QLabel(QGuiApplication::applicationDisplayName(), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(60, 60, 4695, 555));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 18, true));
    QPalette blue = m_label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_label1->setPalette(blue);

    m_command1 = new QPushButton(QStringLiteral("Ok - fine!"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(TwipsRect(1260, 2400, 1815, 495));
    m_command1->setAccessibleName(m_command1->text());
    m_command1->setDefault(true);
    m_command1->setFocus();
    // accept() ends a modal run and, with WA_DeleteOnClose, unloads the box either way.
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);

    // Each load puts the box at the same place; move() places the frame's corner.
    move(TwipsPoint(200, 200));
}

} // namespace qwerl
