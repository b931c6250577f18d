#pragma once

// Qt's messages while the window system is opened. Without any display Qt would abort with its
// generic advice about reinstalling; the suite says instead, in one line, that it cannot open a
// display and exits with 1. Every message is held back meanwhile: the plugins' warnings give the
// reason when nothing opens; once a platform is open, the others go out, except those of the
// plugins that failed before it.
#include <QString>
#include <QStringList>

namespace qwerl {

class PlatformMessages final {
public:
    // Installs the message handler; before the QApplication is made.
    static void install();
    // The platform `platformName` is open: the messages held back go out but for those of other
    // platform plugins, and the previous handler takes over again.
    static void opened(const QString& platformName);
};

} // namespace qwerl
