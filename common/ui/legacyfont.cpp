/*
 * Builds fonts from the face names used in layouts: the name goes through a substitution table
 * first, then size, weight and slant are set.
 */
#include "common/ui/legacyfont.h"

namespace qwerl {

QString SubstituteFace(const QString& face)
{
    struct Entry {
        const char* legacy;
        const char* installed;
    };
    // Metric-compatible or closest faces from fonts-liberation2.
    static constexpr Entry table[] = {
        {"MS Sans Serif", "Liberation Sans"},    {"System", "Liberation Sans"},
        {"MS Serif", "Liberation Serif"},        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    };
    for (const Entry& e : table) {
        // The whole name has to match, in any case: "arial" is replaced, "Arial Black" is not.
        if (face.compare(QLatin1String(e.legacy), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.installed);
    }
    return face;
}

QFont LegacyFont(const QString& face, qreal pointSize, bool bold, bool italic)
{
    QFont font(SubstituteFace(face));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Matters only when the face is not installed; a missing serif face also falls back towards
    // sans serif.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace qwerl
