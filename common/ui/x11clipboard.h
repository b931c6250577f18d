#pragma once

// The X11 clipboard's UTF8_STRING read directly, on a connection of its own. Qt's own reading of
// that target decodes it into a QString, twice the text's size, before it hands out any bytes;
// this keeps the bytes alone, so a huge text costs its size once.
#include <QByteArray>

#include <optional>

namespace qwerl {

// The clipboard's text as its owner sent it under UTF8_STRING; nothing where the program does not
// run on X11, owns the clipboard itself (its own event loop would answer, and it waits), or the
// owner does not give that target within the usual clipboard timeout.
std::optional<QByteArray> ReadX11Utf8Clipboard();

} // namespace qwerl
