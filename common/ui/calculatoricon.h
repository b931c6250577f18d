#pragma once

// The calculators' window icon: a pocket calculator drawn as vector shapes, 32 x 32 at its design
// size and sharp at 16, 32, 48 and 64 pixels.
#include <QIcon>

namespace qwerl {

QIcon CalculatorWindowIcon();

// The suite's icon: the one installed in the icon theme under `themeName` where there is one, the
// calculator drawing otherwise.
QIcon SuiteIcon(const QString& themeName);

} // namespace qwerl
