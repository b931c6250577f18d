#include "launcher/about.h"

#include "common/ui/controlrow.h"
#include "common/ui/fixedcolours.h"
#include "common/ui/framegeometry.h"
#include "common/ui/geometry.h"
#include "common/ui/motifhints.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace qwerl {

namespace {

// The box's layout, in creation order.
struct AboutLayout {
    ControlRow label1, command1;
};
constexpr AboutLayout AboutRows{
    {"Label1", "", {60, 60, 4695, 555}, FaceFont("MS Sans Serif", 18, true)},
    {"Command1", "Ok - fine!", {1260, 2400, 1815, 495}},
};

} // namespace

About::About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsSize(4875, 2955));
    KeepFixedWindowMotifHints(this);

    SetFixedColours(this, QColor(192, 192, 192), Qt::black);

    // The heading has no text of its own in the layout; the program's name gives the box a purpose.
    m_label1 = MakeLabel(this, AboutRows.label1);
    m_label1->setText(QGuiApplication::applicationDisplayName());
    m_label1->setAlignment(Qt::AlignCenter);
    QPalette blue = m_label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_label1->setPalette(blue);

    m_command1 = MakeButton(this, AboutRows.command1);
    m_command1->setDefault(true);
    m_command1->setFocus();
    // accept() ends a modal run and, with WA_DeleteOnClose, unloads the box either way.
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);

    // Each load puts the box at the same place; before the box is shown that is the frame's corner.
    MoveFrameOnScreen(this, TwipsPoint(200, 200), frameGeometry().size());
}

} // namespace qwerl
