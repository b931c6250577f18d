/*
 * Turns layout rows into configured widgets. MakeButton and MakeLabel create the widget with its
 * caption, then hand it to PlaceControl for everything a row gives to any control. The button's
 * narrowing comes last because it measures against the size and font that PlaceControl has set.
 */
#include "common/ui/controlrow.h"

#include "common/ui/legacyfont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace qwerl {

namespace {} // namespace

QString RowText(std::string_view text)
{
    // A string_view need not end in a null character, so the length goes along with the pointer.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void PlaceControl(QWidget* control, const ControlRow& row)
{
    control->setObjectName(RowText(row.name));
    control->setGeometry(row.place.rect());
    ApplyFont(control, row.font);
    if (!row.spoken.empty())
        control->setAccessibleName(RowText(row.spoken));
}

QString SpokenCaption(const QString& caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // Skips the marker and takes the next character as it stands, so "&Save && Exit"
            // becomes "Save & Exit". A "&" at the very end has nothing after it and is dropped.
            ++i;
            if (i == caption.size())
                break;
        }
        spoken.append(caption[i]);
    }
    return spoken;
}

void ApplyFont(QWidget* control, const ControlFont& font)
{
    switch (font.source) {
    case FontSource::Window: break;
    case FontSource::Face:
        control->setFont(LegacyFont(RowText(font.face), font.points, font.bold));
        break;
    case FontSource::Dialog: {
        QFont dialogFont = QApplication::font("QPushButton");
        // Properties not marked in the mask would be filled in from the parent's font.
        dialogFont.setResolveMask(QFont::AllPropertiesResolved);
        control->setFont(dialogFont);
        break;
    }
    }
}

QPushButton* MakeButton(QWidget* parent, const ControlRow& row, const ButtonOptions& options)
{
    const QString caption = RowText(row.caption);
    auto* button = new QPushButton(caption, parent);
    PlaceControl(button, row);
    button->setAccessibleName(row.spoken.empty() ? SpokenCaption(caption) : RowText(row.spoken));
    button->setFocusPolicy(options.focus);
    if (options.autoDefault)
        button->setAutoDefault(*options.autoDefault);
    if (options.narrowToFit) {
        QFont font = button->font();
        const int room = button->width() - 6;
        // The caption is measured with its "&" marker still in it, so the width errs on the wide
        // side.
        const int needed = QFontMetrics(font).horizontalAdvance(caption);
        if (needed > room) {
            // Stretch is a percentage: 74 pixels of room for a caption of 100 gives 74. Below 50
            // the letters are narrowed no further, so a caption more than twice as wide as its
            // room is still clipped.
            font.setStretch(std::max(50, 100 * room / needed));
            button->setFont(font);
        }
    }
    return button;
}

QLabel* MakeLabel(QWidget* parent, const ControlRow& row)
{
    auto* label = new QLabel(RowText(row.caption), parent);
    PlaceControl(label, row);
    if (!row.spoken.empty())
        label->setAccessibleName(RowText(row.spoken));
    return label;
}

} // namespace qwerl
