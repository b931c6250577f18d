#include "common/ui/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace qwerl {

QByteArray ClipboardTextBytes()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (mime == nullptr)
        return {};
    // Under this name Qt hands over the owner's bytes as they came; plain "text/plain" it decodes
    // into a QString first on X11, twice the text's size, and then encodes again.
    const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
    if (mime->hasFormat(utf8))
        return mime->data(utf8);
    return mime->hasText() ? mime->data(QStringLiteral("text/plain")) : QByteArray();
}

std::string DecodedUtf8(std::string_view bytes)
{
    const QByteArray utf8 =
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

} // namespace qwerl
