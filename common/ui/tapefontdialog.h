#pragma once

// The tape's font dialog. It offers only what the tape can show: faces that cover Latin text and
// are not symbol fonts, bold and italic, and sizes from FontSizeMin to FontSizeMax points, with a
// preview. OK with any other size says so and keeps the dialog open. (Qt's QFontDialog can limit
// none of these: it offered sizes the tape then dropped, underline, strikeout and symbol fonts.)
#include <QDialog>
#include <QFont>
#include <QStringList>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qwerl {

class Dialogs;

class TapeFontDialog final : public QDialog {
    Q_OBJECT
public:
    // The initial font's face, size, bold and italic are selected; the refusal of a size is shown
    // through `dialogs`.
    TapeFontDialog(Dialogs& dialogs, const QFont& initial, QWidget* parent = nullptr);

    // The faces offered, by name without the foundry, in the font database's order.
    static QStringList TapeFaces();

    // The face, size, bold and italic chosen.
    QFont selectedFont() const;

    void accept() override;

private:
    // The size in the size box, when it is a size the tape takes.
    std::optional<qreal> typedSize() const;
    void selectFace(const QFont& initial);
    void fillSizes();
    void sizeTyped();
    void sizePicked();
    void updatePreview();

    Dialogs& m_dialogs;
    QListWidget* m_faceList;
    QLineEdit* m_sizeBox;
    QListWidget* m_sizeList;
    QCheckBox* m_boldBox;
    QCheckBox* m_italicBox;
    QLabel* m_preview;
    qreal m_previewSize; // the last size typed that the tape takes
};

} // namespace qwerl
