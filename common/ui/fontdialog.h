#pragma once

// The program's font dialog. It offers faces that cover Latin text and are not symbol fonts, bold
// and italic, and the sizes its request allows, with a preview. OK with any other size says so and
// keeps the dialog open. (Qt's QFontDialog can limit none of these: it offers every size,
// underline, strikeout and symbol fonts.)
#include "common/ui/dialogs.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qwerl {

class FontDialog final : public QDialog {
    Q_OBJECT
public:
    // The request's font is selected; the refusal of a size is shown through `dialogs`.
    FontDialog(Dialogs& dialogs, const FontRequest& request, QWidget* parent = nullptr);

    // The faces offered, by name without the foundry, in the font database's order.
    static QStringList LatinTextFaces();

    // The face, size, bold and italic chosen.
    QFont selectedFont() const;

    void accept() override;

private:
    // The size in the size box, when it is a size the request allows.
    std::optional<qreal> typedSize() const;
    void selectFace(const QFont& initial);
    void fillSizes();
    void sizeTyped();
    void sizePicked();
    void updatePreview();

    Dialogs& m_dialogs;
    int m_minPoints;
    int m_maxPoints;
    QListWidget* m_faceList;
    QLineEdit* m_sizeBox;
    QListWidget* m_sizeList;
    QCheckBox* m_boldBox;
    QCheckBox* m_italicBox;
    QLabel* m_preview;
    qreal m_previewSize; // the last size typed that the request allows
};

} // namespace qwerl
