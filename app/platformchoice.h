#pragma once

// Which window system the suite asks Qt for. Its windows are placed beside each other and one
// stays on top, which X11 allows and a Wayland client cannot do; so when the user chose no
// platform, X11 comes first (XWayland in a Wayland session) and Wayland is the fallback.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qwerl {

// The platform list to ask for, or nothing when the user chose one: QT_QPA_PLATFORM set and not
// empty (`qtQpaPlatform`, as the environment holds it), or "-platform NAME" on the command line
// (`arguments`, the program's name first).
std::optional<QByteArray> PlatformsToAsk(const QByteArray& qtQpaPlatform,
                                         const QStringList& arguments);

// The one line said on standard error about what the suite cannot do on the platform Qt opened
// (QGuiApplication::platformName()); empty where it can do everything.
QString PlatformLimits(const QString& platformName);

} // namespace qwerl
