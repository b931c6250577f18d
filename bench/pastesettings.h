#pragma once

// The window benchmarks read and write a settings file of their own: XDG_CONFIG_HOME points at
// a temporary folder whose qwerl/ROLLSUM.INI asks for a 1000-row tape and an addition after each
// pasted line.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qwerl {

// False when the file could not be written.
inline bool UsePastingSettings(const QTemporaryDir& config)
{
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (!QDir().mkpath(config.path() + QStringLiteral("/qwerl")))
        return false;
    QFile settings(config.path() + QStringLiteral("/qwerl/ROLLSUM.INI"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[Options]\r\nTapeLength=1000\r\nPasteAddWhere=2\r\nPasteAddWhat=0\r\n");
    return true;
}

} // namespace qwerl
