/*
 * Fills the constant table that gives each calculator key its object name, caption, rectangle,
 * font and caption colour. A row's position is its key index, so the order must match the BTN_
 * constants: the "+" row stands at 24 because BTN_ADD is 24, and swapping two rows would put a
 * caption on a key that does something else. The array's size is KeyCount: an extra row fails to
 * compile, but a missing one compiles and leaves an empty last entry. Digit keys are 495 wide but
 * placed 480 apart, so neighbours share a 15-unit strip; the operator columns at 2265 and 2775 are
 * exactly one 510 key width apart.
 */
#include "tape/tapekeypad.h"

namespace qwerl {

namespace {

// Each row passes this one name to FaceFont, so changing it here changes the typeface of the whole
// keypad, while the sizes, 12 to 18, stay with the rows. The view points at a string literal,
// which lives as long as the program.
constexpr std::string_view Face = "MS Sans Serif";

} // namespace

// Every caption is bold. A caption that is a sign has a spoken name.
const std::array<KeypadButton, KeyCount> TapeKeypad = {{
    {{"TCButton_0", "0", {720, 2730, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_1", "1", {720, 2250, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_2", "2", {1200, 2250, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_3", "3", {1680, 2250, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_4", "4", {720, 1770, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_5", "5", {1200, 1770, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_6", "6", {1680, 1770, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_7", "7", {720, 1290, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_8", "8", {1200, 1290, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_9", "9", {1680, 1290, 495, 495}, FaceFont(Face, 13.5, true)}, DigitBlue},
    {{"TCButton_10", ".", {1200, 2730, 495, 495}, FaceFont(Face, 16.5, true), "Decimal point"},
     DigitBlue},
    {{"TCButton_11", "\u221A", {2775, 1200, 510, 510}, FaceFont(Face, 12, true), "Square root"},
     Black},
    {{"TCButton_12", "%", {2775, 2220, 510, 510}, FaceFont(Face, 13.5, true), "Percent"}, Black},
    {{"TCButton_13", "1/x", {2775, 1710, 510, 510}, FaceFont(Face, 13.5, true), "Reciprocal"},
     Black},
    {{"TCButton_14", "=", {2775, 2730, 510, 510}, FaceFont(Face, 13.5, true), "Equals"}, Black},
    {{"TCButton_15", "M+", {120, 2850, 525, 375}, FaceFont(Face, 12, true)}, MemoryPurple},
    {{"TCButton_16", "MS", {120, 2490, 525, 375}, FaceFont(Face, 12, true)}, MemoryPurple},
    {{"TCButton_17", "MR", {120, 2130, 525, 375}, FaceFont(Face, 12, true)}, MemoryPurple},
    {{"TCButton_18", "MC", {120, 1770, 525, 375}, FaceFont(Face, 12, true)}, MemoryPurple},
    {{"TCButton_19", "C", {120, 690, 495, 495}, FaceFont(Face, 12, true)}, ClearRed},
    {{"TCButton_20", "CE", {600, 690, 495, 495}, FaceFont(Face, 12, true)}, ClearRed},
    {{"TCButton_21", "\u2190", {1080, 690, 495, 495}, FaceFont(Face, 13.5, true), "Backspace"},
     Black},
    {{"TCButton_22", "\u00B1", {2775, 690, 510, 510}, FaceFont(Face, 18, true), "Change sign"},
     Black},
    {{"TCButton_23", "\u2191", {1680, 690, 495, 495}, FaceFont(Face, 13.5, true), "Paper advance"},
     Black},
    {{"TCButton_24", "+", {2265, 2730, 510, 510}, FaceFont(Face, 13.5, true), "Add"}, Black},
    {{"TCButton_25", "-", {2265, 2220, 510, 510}, FaceFont(Face, 13.5, true), "Subtract"}, Black},
    {{"TCButton_26", "*", {2265, 1710, 510, 510}, FaceFont(Face, 13.5, true), "Multiply"}, Black},
    {{"TCButton_27", "/", {2265, 1200, 510, 510}, FaceFont(Face, 13.5, true), "Divide"}, Black},
    {{"TCButton_28", "^", {2265, 690, 510, 510}, FaceFont(Face, 18, true), "Power"}, Black},
}};

} // namespace qwerl
