#include "common/ui/keytext.h"

#include <QKeyEvent>

namespace qwerl {

namespace {

// The characters layouts put on the keypad's decimal key (X keysyms KP_Decimal, KP_Separator and
// the Arabic decimal separator); Qt reports each as that key with the keypad modifier.
constexpr int ArabicDecimalSeparator = 0x066B;

bool IsKeypadDecimal(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::KeypadModifier))
        return false;
    return key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma
           || key.key() == ArabicDecimalSeparator;
}

} // namespace

QString KeyText(const QKeyEvent& key)
{
    return IsKeypadDecimal(key) ? QStringLiteral(".") : key.text();
}

} // namespace qwerl
