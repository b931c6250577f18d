#include "app/platformchoice.h"

namespace qwerl {

std::optional<QByteArray> PlatformsToAsk(const QByteArray& qtQpaPlatform,
                                         const QStringList& arguments)
{
    // Qt itself ignores an empty QT_QPA_PLATFORM, and reads -platform and --platform alike.
    if (!qtQpaPlatform.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform")
            || arguments[i] == QLatin1String("--platform"))
            return std::nullopt;
    }
    return QByteArrayLiteral("xcb;wayland");
}

QString PlatformLimits(const QString& platformName)
{
    // "wayland" and "wayland-egl" are the same window system.
    if (!platformName.startsWith(QLatin1String("wayland")))
        return {};
    return QStringLiteral(
        "qwerl: running as a Wayland client: its windows cannot be placed, the drag-and-drop "
        "calculator cannot stay on top and Num Lock is unknown");
}

} // namespace qwerl
