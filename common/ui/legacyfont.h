#pragma once

// The layouts name the faces of an old desktop ("MS Sans Serif", "System", "MS Serif"). One table
// maps them to the closest faces installed with the suite; any other name is passed to Qt as it
// stands, so a face chosen in the font dialog comes back unchanged.
#include <QFont>
#include <QString>

namespace qwerl {

QString SubstituteFace(const QString& face);
QFont LegacyFont(const QString& face, qreal pointSize, bool bold = false, bool italic = false);

} // namespace qwerl
