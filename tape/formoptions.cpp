/*
 * Builds a fixed-size modal dialog of radio buttons and one number box, from twips coordinates
 * held in tables. The caller loads it with Fill, shows it, and reads the choices back through the
 * getters only if it was accepted. The widgets themselves hold the state between those calls, so
 * edits abandoned with Cancel stay in them until the next Fill. Each radio button's group id
 * equals its index in its table, and that same number is what goes in and comes out as the choice.
 */
#include "tape/formoptions.h"

#include "common/ui/etchedframe.h"
#include "common/ui/geometry.h"
#include "common/ui/legacyfont.h"
#include "common/ui/motifhints.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace qwerl {

namespace {

// The dialog's client area; every control below fits inside it.
constexpr TwipsPlace DialogPlace{1980, 2430, 4560, 3480};

// Each place is relative to the control's parent, not to the dialog: the Where and What frames are
// measured from the Paste frame, which sits in the panel. The two push buttons are measured from
// the dialog.
constexpr TwipsPlace OptionPanelPlace{0, 0, 4560, 3495};
constexpr TwipsPlace FramePastePlace{120, 120, 4335, 1935};
constexpr TwipsPlace FrameWherePlace{120, 360, 2535, 1455};
constexpr TwipsPlace FrameWhatPlace{2760, 360, 1455, 1455};
constexpr TwipsPlace FrameTapeLenPlace{120, 2160, 4335, 615};
constexpr TwipsPlace TextTapeLenPlace{120, 240, 1095, 285};
constexpr TwipsPlace LabelTapeLenPlace{1320, 240, 2895, 255};
constexpr TwipsPlace ButtonOkPlace{120, 2880, 1215, 495};
constexpr TwipsPlace ButtonCancelPlace{1440, 2880, 1215, 495};

// One row of a radio button table; the row's position becomes the button's id in its group.
struct OptionButton {
    const char* caption;
    TwipsPlace place;
    const char* spoken = nullptr; // what a screen reader says; nullptr: the caption
};

// The order matters beyond the layout: the index is what the main window keeps as its paste choice
// and writes to the settings, so moving a row would change the meaning of a stored number.
constexpr OptionButton WhereButtons[FormOptions::WhereCount] = {
    {"&No additions", {120, 240, 1695, 375}},
    {"Add after each &Number", {120, 600, 2295, 375}},
    {"Add after each &Line", {120, 960, 2295, 375}},
};

// A lone symbol is read as punctuation, or not at all: these say which sign gets added.
constexpr OptionButton WhatButtons[FormOptions::WhatCount] = {
    {"+", {240, 360, 495, 360}, "Plus sign"},
    {"-", {240, 720, 495, 360}, "Minus sign"},
    {"*", {840, 360, 495, 360}, "Multiplication sign"},
    {"/", {840, 720, 495, 360}, "Division sign"},
};

// Four characters are enough for 1000, the largest length the label names. Both the box's limit
// and its validator pattern use this.
constexpr int TapeLenMaxChars = 4;

// The name a screen reader speaks: the caption without its mnemonic marker.
QString SpokenCaption(const QString& caption)
{
    // A copy, because remove edits the string in place: "Add after each &Number" becomes "Add
    // after each Number".
    QString text = caption;
    return text.remove(QLatin1Char('&'));
}

QGroupBox* MakeFrame(QWidget* parent, const char* objectName, const char* caption,
                     const TwipsPlace& place)
{
    auto* frame =
        new EtchedFrame(QString::fromLatin1(caption), parent, EtchedFrame::Caption::OnTheLine);
    frame->setObjectName(QLatin1String(objectName));
    frame->setGeometry(place.rect());
    return frame;
}

QRadioButton* MakeOption(QWidget* parent, const QString& objectName, const OptionButton& button)
{
    const QString caption = QString::fromLatin1(button.caption);
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(objectName);
    option->setGeometry(button.place.rect());
    // A caption such as "+" brings its own spoken text; "&No additions" has none and is spoken as
    // "No additions".
    option->setAccessibleName(button.spoken ? QString::fromLatin1(button.spoken)
                                            : SpokenCaption(caption));
    return option;
}

QPushButton* MakeButton(QWidget* parent, const char* objectName, const char* caption,
                        const TwipsPlace& place)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(place.rect());
    // The caption is used as it stands, so a mnemonic marker in it would end up in the spoken
    // name; "OK" and "Cancel" have none.
    button->setAccessibleName(QString::fromLatin1(caption));
    return button;
}

// Checks the button with the given id, or the first one when the index is outside 0 to count - 1.
// With three buttons, 2 selects the last, while -1 and 3 both select button 0. The group is
// exclusive, so the button checked before is cleared.
void SelectIn(QButtonGroup* group, int index, int count)
{
    QAbstractButton* button = group->button(index >= 0 && index < count ? index : 0);
    button->setChecked(true);
}

} // namespace

// Every control gets a Qt parent and is deleted with the dialog. The window flags ask for a title
// bar without a system menu or a close button.
FormOptions::FormOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Rollsum Options"));
    setFont(LegacyFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(TwipsSize(DialogPlace.width, DialogPlace.height));
    setSizeGripEnabled(false);
    KeepFixedWindowMotifHints(this);
    // The caller moves the dialog to its saved place before the first show; until then it sits at
    // its design place. Either way Qt keeps the position between shows instead of re-centring.
    move(TwipsPoint(DialogPlace.left, DialogPlace.top));

    // The panel spans the whole client area, so it has to be created before OK and Cancel: they
    // are its siblings, and a later sibling is stacked above an earlier one.
    m_optionPanel = new QFrame(this);
    m_optionPanel->setObjectName(QStringLiteral("OptionPanel"));
    m_optionPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_optionPanel->setGeometry(OptionPanelPlace.rect());

    m_framePaste = MakeFrame(m_optionPanel, "FramePaste", "Paste Options", FramePastePlace);
    m_frameWhere = MakeFrame(m_framePaste, "FrameWhere", "Add Where", FrameWherePlace);
    m_frameWhat = MakeFrame(m_framePaste, "FrameWhat", "Add What", FrameWhatPlace);
    m_frameTapeLen = MakeFrame(m_optionPanel, "FrameTapeLen", "Tape Length", FrameTapeLenPlace);

    m_whereGroup = new QButtonGroup(this);
    for (int i = 0; i < WhereCount; ++i) {
        m_optionWhere[i] =
            MakeOption(m_frameWhere, QStringLiteral("OptionWhere_%1").arg(i), WhereButtons[i]);
        m_whereGroup->addButton(m_optionWhere[i], i);
    }
    m_whatGroup = new QButtonGroup(this);
    const QFont whatFont = LegacyFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    for (int i = 0; i < WhatCount; ++i) {
        m_optionWhat[i] =
            MakeOption(m_frameWhat, QStringLiteral("OptionWhat_%1").arg(i), WhatButtons[i]);
        m_optionWhat[i]->setFont(whatFont);
        m_whatGroup->addButton(m_optionWhat[i], i);
    }
    // One button per group is checked from the start, and an exclusive group does not let the user
    // clear it, so the getters do not meet checkedId's -1 for "none".
    m_optionWhere[0]->setChecked(true);
    m_optionWhat[0]->setChecked(true);

    m_textTapeLen = new QLineEdit(m_frameTapeLen);
    m_textTapeLen->setObjectName(QStringLiteral("TextTapeLen"));
    m_textTapeLen->setGeometry(TextTapeLenPlace.rect());
    m_textTapeLen->setMaxLength(TapeLenMaxChars);
    // Digits only, typed or pasted: anything else leaves the text as it was.
    m_textTapeLen->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(TapeLenMaxChars)), m_textTapeLen));
    m_textTapeLen->setAccessibleName(QStringLiteral("Tape Length"));

    // A label's text is already its accessible name.
    m_labelTapeLen = new QLabel(QStringLiteral("lines (40-1000)"), m_frameTapeLen);
    m_labelTapeLen->setObjectName(QStringLiteral("LabelTapeLen"));
    // On the line of the box's text: as tall as the box, its text centred the way the box's is.
    QRect labelPlace = LabelTapeLenPlace.rect();
    // The top goes first: setTop keeps the bottom edge and so changes the height, which setHeight
    // then fixes to the box's. The box's y can be used directly because both controls share a
    // parent.
    labelPlace.setTop(m_textTapeLen->y());
    labelPlace.setHeight(m_textTapeLen->height());
    m_labelTapeLen->setGeometry(labelPlace);
    m_labelTapeLen->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A box centres its text rounding half a pixel down, a label up: a pixel of margin above the
    // label's text puts both on one line.
    m_labelTapeLen->setContentsMargins(0, 1, 0, 0);

    m_buttonOk = MakeButton(this, "ButtonOk", "OK", ButtonOkPlace);
    m_buttonOk->setDefault(true);
    m_buttonCancel = MakeButton(this, "ButtonCancel", "Cancel", ButtonCancelPlace);

    connect(m_buttonOk, &QPushButton::clicked, this, [this] { ButtonOk_Click(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { ButtonCancel_Click(); });

    // The focus runs through the Where buttons, the What buttons, the length box, then OK and
    // Cancel. Ten controls make nine linked pairs, so the loop starts at 1.
    QWidget* order[] = {m_optionWhere[0], m_optionWhere[1], m_optionWhere[2], m_optionWhat[0],
                        m_optionWhat[1],  m_optionWhat[2],  m_optionWhat[3],  m_textTapeLen,
                        m_buttonOk,       m_buttonCancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Overwrites all three settings, so nothing left from an earlier showing survives.
void FormOptions::Fill(int pasteAddWhere, int pasteAddWhat, int tapeLength)
{
    setPasteAddWhere(pasteAddWhere);
    setPasteAddWhat(pasteAddWhat);
    setTapeLengthText(QString::number(tapeLength));
}

void FormOptions::setPasteAddWhere(int index) { SelectIn(m_whereGroup, index, WhereCount); }

void FormOptions::setPasteAddWhat(int index) { SelectIn(m_whatGroup, index, WhatCount); }

// The validator does not hold back text set from code, but the length limit does: "12345" would be
// cut to "1234".
void FormOptions::setTapeLengthText(const QString& text) { m_textTapeLen->setText(text); }

int FormOptions::pasteAddWhere() const { return m_whereGroup->checkedId(); }

int FormOptions::pasteAddWhat() const { return m_whatGroup->checkedId(); }

QString FormOptions::tapeLengthText() const { return m_textTapeLen->text(); }

// The box also accepts an empty text, or numbers outside the label's range such as 7 or 9999, so
// the text goes through TapeLengthFromText instead of a plain conversion.
int FormOptions::TapeLength() const { return TapeLengthFromText(tapeLengthText().toStdString()); }

// Esc reaches this override as well as the Cancel button, so the result is cleared here and not in
// the click handler.
void FormOptions::reject()
{
    m_dialogResult = 0;
    QDialog::reject();
}

void FormOptions::ButtonOk_Click()
{
    // Set before accept, which hides the dialog and emits its signals, so that whoever reacts to
    // them already finds the result in place.
    m_dialogResult = 1;
    accept();
}

void FormOptions::ButtonCancel_Click() { reject(); }

} // namespace qwerl
