// Every label, list and caption of every window can be read under a light and under a dark desktop
// palette: its text reaches a contrast of 4.5 : 1 against what lies behind it. The colours are
// those the widgets paint: each control is drawn with its text and without it, and the pixels that
// differ are the text's. Disabled controls are left out, as their text is meant to recede.
#include "common/tests/scripteddialogs.h"
#include "a11y/windowcatalog.h"
#include "common/ui/fontdialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <ostream>
#include <vector>

namespace {

constexpr double LeastContrast = 4.5;
// What a control shows while it is measured, when it shows no text of its own.
const QString Sample = QStringLiteral("8.8 Ag");

// A dark palette as desktops give it (the colours of a common dark theme).
QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(238, 238, 236);
    const QColor base(45, 45, 45);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(27, 27, 27));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(145, 145, 144));
    dark.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(145, 145, 144));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(145, 145, 144));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(145, 145, 144));
    return dark;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(QRgb colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
           + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of a text pixel against the same pixel without the text: the text's own
// colour, wherever a stroke covers a whole pixel. 0 when the text left no trace.
double TextContrast(const QImage& withText, const QImage& without)
{
    double best = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb a = withText.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (a != b)
                best = std::max(best, Contrast(a, b));
        }
    }
    return best;
}

// The control as the window paints it, over whatever lies behind it.
QImage Picture(QWidget* window, QWidget* control)
{
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

// The way to give a control a text and take it away again, for the controls that show one.
struct TextHolder {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

std::optional<TextHolder> TextOf(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull())
        return TextHolder{[label] { return label->text(); },
                          [label](const QString& text) { label->setText(text); }};
    if (auto* button = qobject_cast<QAbstractButton*>(control);
        button && button->icon().isNull() && !button->text().isEmpty())
        return TextHolder{[button] { return button->text(); },
                          [button](const QString& text) { button->setText(text); }};
    if (auto* frame = qobject_cast<QGroupBox*>(control); frame && !frame->title().isEmpty())
        return TextHolder{[frame] { return frame->title(); },
                          [frame](const QString& text) { frame->setTitle(text); }};
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return TextHolder{[edit] { return edit->text(); },
                          [edit](const QString& text) { edit->setText(text); }};
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return TextHolder{[edit] { return edit->toPlainText(); },
                          [edit](const QString& text) { edit->setPlainText(text); }};
    // A list is measured on an entry put at its top for the while.
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        auto added = std::make_shared<bool>(false);
        return TextHolder{[] { return QString(); },
                          [list, added](const QString& text) {
                              if (*added)
                                  delete list->takeItem(0);
                              *added = !text.isEmpty();
                              if (*added)
                                  list->insertItem(0, text);
                          }};
    }
    return std::nullopt;
}

// The contrast of the control's text, its own or the sample; the control is left as it was.
double ControlContrast(QWidget* window, QWidget* control, const TextHolder& holder)
{
    const QString own = holder.get();
    const QString shown = own.isEmpty() ? Sample : own;
    holder.set(shown);
    const QImage withText = Picture(window, control);
    holder.set(QString());
    const QImage without = Picture(window, control);
    holder.set(own);
    return TextContrast(withText, without);
}

// A path of object names from the window down, for messages.
std::string PathOf(const QWidget* window, const QWidget* control)
{
    QString path;
    for (const QWidget* w = control; w != nullptr && w != window; w = w->parentWidget())
        path.prepend(QLatin1Char('/')
                     + (w->objectName().isEmpty()
                            ? QString::fromLatin1(w->metaObject()->className())
                            : w->objectName()));
    return path.toStdString();
}

struct PaletteCase {
    const char* name;
    std::function<QPalette()> palette;
};

struct ReadableCase {
    QString window;
    std::function<std::unique_ptr<QWidget>(qwerl::Dialogs&)> make;
    PaletteCase palette;
};

void PrintTo(const ReadableCase& row, std::ostream* os)
{
    *os << row.window.toStdString() << " under a " << row.palette.name << " palette";
}

class Readable : public ::testing::TestWithParam<ReadableCase> {
protected:
    void SetUp() override
    {
        m_desktop = QApplication::palette();
        QApplication::setPalette(GetParam().palette.palette());
    }
    void TearDown() override { QApplication::setPalette(m_desktop); }

private:
    QPalette m_desktop;
};

TEST_P(Readable, EveryTextReachesFourAndAHalfToOne)
{
    qwerl::ScriptedDialogs dialogs;
    const std::unique_ptr<QWidget> window = GetParam().make(dialogs);
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int measured = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window.get()) || !control->isEnabled()
            || control->size().isEmpty())
            continue;
        const std::optional<TextHolder> holder = TextOf(control);
        if (!holder)
            continue;
        ++measured;
        EXPECT_GE(ControlContrast(window.get(), control, *holder), LeastContrast)
            << PathOf(window.get(), control) << " \"" << holder->get().toStdString() << "\"";
    }
    EXPECT_GT(measured, 0);

    // Views of a model of their own paint its entries in the view's text colour on its base
    // colour, or in the colours the entries bring. (Selected entries are in the desktop's own
    // selection colours.)
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<const QListWidget*>(view) != nullptr || !view->isVisibleTo(window.get()))
            continue;
        const QPalette& palette = view->palette();
        EXPECT_GE(Contrast(palette.color(QPalette::Text).rgb(),
                           palette.color(QPalette::Base).rgb()),
                  LeastContrast)
            << PathOf(window.get(), view);
        const QAbstractItemModel* model = view->model();
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QVariant text = index.data(Qt::ForegroundRole);
                const QVariant back = index.data(Qt::BackgroundRole);
                if (!text.isValid() && !back.isValid())
                    continue;
                const QColor ink =
                    text.isValid() ? text.value<QBrush>().color() : palette.color(QPalette::Text);
                const QColor paper =
                    back.isValid() ? back.value<QBrush>().color() : palette.color(QPalette::Base);
                EXPECT_GE(Contrast(ink.rgb(), paper.rgb()), LeastContrast)
                    << PathOf(window.get(), view) << " row " << row << " column " << column;
            }
        }
    }
}

std::vector<ReadableCase> EveryWindowUnderBothPalettes()
{
    const PaletteCase palettes[] = {{"light",
                                     [] { return QApplication::style()->standardPalette(); }},
                                    {"dark", DarkPalette}};
    std::vector<qwerl::CatalogWindow> windows = qwerl::WindowCatalog();
    // The suite's own font dialog, besides the windows.
    windows.push_back(
        {QStringLiteral("FontDialog"), [](qwerl::Dialogs& dialogs) {
             return std::unique_ptr<QWidget>(new qwerl::FontDialog(dialogs, {QFont(), 6, 72}));
         }});
    std::vector<ReadableCase> cases;
    for (const qwerl::CatalogWindow& window : windows) {
        for (const PaletteCase& palette : palettes)
            cases.push_back({window.name, window.make, palette});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, Readable, ::testing::ValuesIn(EveryWindowUnderBothPalettes()),
                         [](const auto& row) {
                             return row.param.window.toStdString() + "_" + row.param.palette.name;
                         });

} // namespace
