/*
 * Lets the user pick a face, a size, bold and italic, and keeps the choice in the controls until
 * selectedFont reads it back as a QFont. The size box decides the size: a pick in the size list is
 * copied into it, and its text is parsed by typedSize and then highlighted in the list. A change
 * of face refills the size list and ends on the same path. m_previewSize holds the last size in
 * range, so the sample has one to show while the typed text is unusable. OK closes the dialog only
 * once typedSize yields a size.
 */
#include "common/ui/fontdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qwerl {

namespace {

// The font database names a face twice or more as "Family [Foundry]" when foundries share it;
// the face alone is what Qt matches.
QString FaceName(const QString& family)
{
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    return foundry < 0 ? family : family.left(foundry);
}

bool ShowsLatinText(const QString& family)
{
    if (QFontDatabase::isPrivateFamily(family))
        return false;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Symbol);
}

// QString::number drops trailing zeros, 12.0 giving "12" and 10.5 giving "10.5", so a parsed size
// can be matched to a list row by its text.
QString SizeText(qreal points) { return QString::number(points); }

} // namespace

QStringList FontDialog::LatinTextFaces()
{
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        const QString face = FaceName(family);
        // The test runs on the name with its foundry, so a face turned down under one foundry can
        // still enter through another.
        if (!faces.contains(face) && ShowsLatinText(family))
            faces << face;
    }
    return faces;
}

FontDialog::FontDialog(Dialogs& dialogs, const FontRequest& request, QWidget* parent)
    : QDialog(parent),
      m_dialogs(dialogs),
      m_minPoints(request.minPoints),
      m_maxPoints(request.maxPoints)
{
    setWindowTitle(QStringLiteral("Select Font"));

    auto* faceLabel = new QLabel(QStringLiteral("&Font:"), this);
    m_faceList = new QListWidget(this);
    m_faceList->setObjectName(QStringLiteral("FaceList"));
    m_faceList->addItems(LatinTextFaces());
    faceLabel->setBuddy(m_faceList);

    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    m_sizeBox = new QLineEdit(this);
    m_sizeBox->setObjectName(QStringLiteral("SizeBox"));
    // Any number may be typed, so that OK can say which sizes it takes.
    m_sizeBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]?)?")), m_sizeBox));
    sizeLabel->setBuddy(m_sizeBox);
    m_sizeList = new QListWidget(this);
    m_sizeList->setObjectName(QStringLiteral("SizeList"));
    const int sizeColumn = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 32;
    m_sizeBox->setFixedWidth(sizeColumn);
    m_sizeList->setFixedWidth(sizeColumn);

    auto* style = new QGroupBox(QStringLiteral("Style"), this);
    m_boldBox = new QCheckBox(QStringLiteral("&Bold"), style);
    m_boldBox->setObjectName(QStringLiteral("BoldBox"));
    m_italicBox = new QCheckBox(QStringLiteral("&Italic"), style);
    m_italicBox->setObjectName(QStringLiteral("ItalicBox"));
    auto* styleLayout = new QHBoxLayout(style);
    styleLayout->addWidget(m_boldBox);
    styleLayout->addWidget(m_italicBox);
    styleLayout->addStretch();

    // The sample keeps one size whatever the font, so the dialog does not jump as sizes change.
    auto* sample = new QGroupBox(QStringLiteral("Sample"), this);
    m_preview = new QLabel(QStringLiteral("AaBbYyZz 1,234.56"), sample);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setFrameShadow(QFrame::Sunken);
    // Room for the largest size and half as much again: 72 points at 96 dpi are 96 pixels, times
    // 1.5 is 144, plus 8 is 152.
    m_preview->setFixedHeight(int(std::ceil(m_maxPoints * logicalDpiY() / 72.0 * 1.5)) + 8);
    m_preview->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 36);
    auto* sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(m_preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FontDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(m_faceList, 1, 0, 2, 1);
    grid->addWidget(m_sizeBox, 1, 1);
    grid->addWidget(m_sizeList, 2, 1);
    grid->addWidget(style, 3, 0, 1, 2);
    grid->addWidget(sample, 4, 0, 1, 2);
    grid->addWidget(buttons, 5, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    const QFont& initial = request.initial;
    // The controls get their first values before their signals are connected, so no slot runs on a
    // half-set dialog; fillSizes is therefore called directly.
    selectFace(initial);
    qreal points = initial.pointSizeF();
    // A font set in pixels reports a point size of -1; QFontInfo gives the points of the font
    // really used.
    if (points <= 0)
        points = QFontInfo(initial).pointSizeF();
    // std::clamp needs m_minPoints to be no greater than m_maxPoints. The box gets the unclamped
    // size: with limits 6 and 72, a 100-point font shows "100" beside a 72-point sample, and OK
    // refuses it.
    m_previewSize = std::clamp(points, qreal(m_minPoints), qreal(m_maxPoints));
    m_sizeBox->setText(SizeText(points));
    fillSizes();
    m_boldBox->setChecked(initial.bold());
    m_italicBox->setChecked(initial.italic());

    connect(m_faceList, &QListWidget::currentRowChanged, this, [this] {
        fillSizes();
        updatePreview();
    });
    connect(m_sizeBox, &QLineEdit::textEdited, this, &FontDialog::sizeTyped);
    connect(m_sizeList, &QListWidget::currentRowChanged, this, &FontDialog::sizePicked);
    connect(m_boldBox, &QCheckBox::toggled, this, &FontDialog::updatePreview);
    connect(m_italicBox, &QCheckBox::toggled, this, &FontDialog::updatePreview);
    updatePreview();
    m_faceList->setFocus();
}

void FontDialog::selectFace(const QFont& initial)
{
    // The face asked for, else the one Qt put in its place, else the first.
    for (const QString& face :
         {FaceName(initial.family()), FaceName(QFontInfo(initial).family())}) {
        const QList<QListWidgetItem*> found = m_faceList->findItems(face, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            m_faceList->setCurrentItem(found.constFirst());
            return;
        }
    }
    m_faceList->setCurrentRow(0);
}

// The sizes of the face that the request allows; a scalable face offers the standard sizes.
void FontDialog::fillSizes()
{
    QList<int> sizes;
    if (const QListWidgetItem* face = m_faceList->currentItem())
        sizes = QFontDatabase::pointSizes(face->text());
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    // A row change signalled during the refill would reach sizePicked, which copies the row's text
    // over what the user typed.
    const QSignalBlocker blocker(m_sizeList);
    m_sizeList->clear();
    for (int size : sizes) {
        if (size >= m_minPoints && size <= m_maxPoints)
            m_sizeList->addItem(SizeText(size));
    }
    sizeTyped();
}

std::optional<qreal> FontDialog::typedSize() const
{
    bool ok = false;
    // The C locale reads the "." the validator allows, whatever the desktop's decimal sign; an
    // empty box or a lone "." fails to convert and counts as no size.
    const qreal points = QLocale::c().toDouble(m_sizeBox->text(), &ok);
    if (!ok || points < m_minPoints || points > m_maxPoints)
        return std::nullopt;
    return points;
}

// A size typed selects its row in the list, when it has one.
void FontDialog::sizeTyped()
{
    const std::optional<qreal> points = typedSize();
    const QList<QListWidgetItem*> rows =
        points ? m_sizeList->findItems(SizeText(*points), Qt::MatchExactly)
               : QList<QListWidgetItem*>();
    {
        // Without the blocker the new row would come back through sizePicked and rewrite the box
        // during typing: "12.0" matches the row "12" and would be cut to that.
        const QSignalBlocker blocker(m_sizeList);
        if (rows.isEmpty())
            m_sizeList->setCurrentRow(-1);
        else
            m_sizeList->setCurrentItem(rows.constFirst());
    }
    // With a minimum of 6, the "1" typed on the way to "12" is out of range, and the sample stays
    // at its former size.
    if (points)
        m_previewSize = *points;
    updatePreview();
}

void FontDialog::sizePicked()
{
    if (const QListWidgetItem* row = m_sizeList->currentItem()) {
        // setText does not emit textEdited, so sizeTyped has to be called here for the sample to
        // follow.
        m_sizeBox->setText(row->text());
        sizeTyped();
    }
}

QFont FontDialog::selectedFont() const
{
    const QListWidgetItem* face = m_faceList->currentItem();
    QFont font(face ? face->text() : QString());
    font.setPointSizeF(typedSize().value_or(m_previewSize));
    font.setBold(m_boldBox->isChecked());
    font.setItalic(m_italicBox->isChecked());
    return font;
}

void FontDialog::updatePreview()
{
    QFont font = selectedFont();
    font.setPointSizeF(m_previewSize);
    m_preview->setFont(font);
}

void FontDialog::accept()
{
    // Returning without QDialog::accept keeps the dialog open, with the refused text selected so
    // that the next key replaces it.
    if (!typedSize()) {
        m_dialogs.showMessage(this, windowTitle(),
                              QStringLiteral("Size must be between %1 and %2 points.")
                                  .arg(m_minPoints)
                                  .arg(m_maxPoints),
                              MessageKind::Warning);
        m_sizeBox->setFocus();
        m_sizeBox->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace qwerl
