#pragma once

// One row of a window's layout table (name, caption, place in twips, font, spoken name), and the
// functions that make a button or a label from it.
#include "common/ui/geometry.h"

#include <QString>
#include <Qt>

#include <optional>
#include <string_view>

class QLabel;
class QPushButton;
class QWidget;

namespace qwerl {

// Where a control's font comes from.
enum class FontSource {
    Window, // inherited from the parent, nothing set on the control
    Face,   // a face of the layouts, through LegacyFont
    Dialog, // the desktop's own button font, every property set so the window's font stays out
};

struct ControlFont {
    FontSource source = FontSource::Window;
    std::string_view face = {};
    double points = 0;
    bool bold = false;
};

inline constexpr ControlFont WindowFont{};
inline constexpr ControlFont DialogFont{FontSource::Dialog};
constexpr ControlFont FaceFont(std::string_view face, double points, bool bold = false)
{
    return {FontSource::Face, face, points, bold};
}

// Texts are UTF-8. An empty spoken name lets the caption speak for itself.
struct ControlRow {
    std::string_view name;
    std::string_view caption;
    TwipsPlace place;
    ControlFont font = WindowFont;
    std::string_view spoken = {};
};

// How a button takes the keyboard and fits its caption.
struct ButtonOptions {
    Qt::FocusPolicy focus = Qt::StrongFocus;
    std::optional<bool> autoDefault = std::nullopt; // unset: Qt's own rule, on inside a dialog
    // The installed face may run wider than the one the layout was drawn with: narrow the caption
    // until it fits the button rather than clip it.
    bool narrowToFit = false;
};

// The caption as a screen reader should say it: without its mnemonic marker "&", where "&&"
// stands for one "&".
QString SpokenCaption(const QString& caption);

// A row's text (UTF-8) as Qt takes it.
QString RowText(std::string_view text);

// The row's name, place, font and spoken name (when it gives one), for any kind of control.
void PlaceControl(QWidget* control, const ControlRow& row);

// The control's font as the row gives it; FontSource::Window leaves the control's font alone.
void ApplyFont(QWidget* control, const ControlFont& font);

// Its accessible name is the row's spoken name, or else the caption as SpokenCaption says it.
QPushButton* MakeButton(QWidget* parent, const ControlRow& row, const ButtonOptions& options = {});

// A label's text is its accessible name unless the row gives a spoken name, so a screen reader
// follows the text as it changes.
QLabel* MakeLabel(QWidget* parent, const ControlRow& row);

} // namespace qwerl
