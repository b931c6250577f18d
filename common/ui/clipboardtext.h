#pragma once

// The clipboard's plain text, read once as bytes. Bytes can be measured before anything is made of
// them and decoded a slice at a time, so a huge text is never held as a QString besides its bytes.
#include <QByteArray>

#include <string>
#include <string_view>

namespace qwerl {

// The clipboard's text as UTF-8, empty when it holds none. The bytes are as the clipboard's owner
// sent them where it offers UTF-8 by name, and may then hold invalid sequences.
QByteArray ClipboardTextBytes();

// `bytes` as well-formed UTF-8, each invalid sequence replaced as QString::fromUtf8 replaces it.
// Decoding slices that end between characters gives what decoding the whole text gives.
std::string DecodedUtf8(std::string_view bytes);

} // namespace qwerl
