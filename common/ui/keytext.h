#pragma once

// The text a key types into a calculator. The numeric keypad's decimal key types "." whatever the
// keyboard layout gives it: a German or Arabic layout makes it "," or "٫", which no calculator of
// the suite reads as a decimal point. The main keyboard's comma stays a comma.
#include <QString>

class QKeyEvent;

namespace qwerl {

QString KeyText(const QKeyEvent& key);

} // namespace qwerl
