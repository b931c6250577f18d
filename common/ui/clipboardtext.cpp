#include "common/ui/clipboardtext.h"

#include "common/ui/x11clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <optional>

namespace qwerl {

QByteArray ClipboardTextBytes()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (mime == nullptr)
        return {};
    // Under this name Qt hands over the owner's bytes as they came. Plain "text/plain" it decodes
    // into a QString first on X11, twice the text's size, and then encodes again: there the bytes
    // are read past Qt.
    const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
    if (mime->hasFormat(utf8))
        return mime->data(utf8);
    if (!mime->hasText())
        return {};
    if (std::optional<QByteArray> bytes = ReadX11Utf8Clipboard())
        return *std::move(bytes);
    return mime->data(QStringLiteral("text/plain"));
}

std::string DecodedUtf8(std::string_view bytes)
{
    const QByteArray utf8 =
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

} // namespace qwerl
