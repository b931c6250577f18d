#include "tape/tapekeys.h"

#include "common/ui/keytext.h"

#include <QKeyEvent>

namespace qwerl {
namespace {

using enum TapeKey;

struct KeyDownRow {
    Qt::Key key;
    bool swallowed;
    std::optional<TapeKey> button;
};

// The keys the key-down step knows; the modifiers held with them do not count.
constexpr KeyDownRow KeyDownKeys[] = {
    {Qt::Key_Return, true, std::nullopt}, {Qt::Key_Enter, true, std::nullopt},
    {Qt::Key_Space, true, std::nullopt},  {Qt::Key_Delete, false, BTN_CLEARENTRY},
    {Qt::Key_F2, false, BTN_SIGN},        {Qt::Key_F3, false, BTN_SQRT},
    {Qt::Key_F4, false, BTN_RECIP},       {Qt::Key_F5, false, BTN_MCLEAR},
    {Qt::Key_F6, false, BTN_MRECALL},     {Qt::Key_F7, false, BTN_MSTORE},
    {Qt::Key_F8, false, BTN_MPLUS},       {Qt::Key_F9, false, BTN_ADVANCE},
};

// The character a key types, as a desktop delivers it to a key-press handler: Enter 13, Esc 27,
// Backspace 8, printable characters; Delete and combinations with Ctrl or Alt type nothing.
int CharacterOf(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QString text = KeyText(key);
    if (text.size() != 1)
        return -1;
    const int code = text.at(0).unicode();
    return code == 0x7F ? -1 : code;
}

} // namespace

TapeKeys TapeKeys::Of(const QKeyEvent& key)
{
    TapeKeys keys;
    for (const KeyDownRow& row : KeyDownKeys) {
        if (row.key == key.key()) {
            keys.swallowed = row.swallowed;
            keys.keyDownButton = row.button;
        }
    }
    keys.character = CharacterOf(key);
    return keys;
}

} // namespace qwerl
