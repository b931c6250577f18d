# shellcheck shell=bash
# Under a dark desktop palette (GTK's Adwaita dark, through Qt's GTK platform theme) every window
# stays readable: read from each window's pixels, its labels, lists and captions reach 4.5 : 1
# against what lies behind them, whether that is the program's own colour or the desktop's.
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
qwerl_start
ABOUT=$(window_id "About") || fail "no about box at start-up"
wait_for "the about box to be managed" 5 has_frame "$ABOUT"
sleep 0.3
expect_readable "the about box's heading" "$ABOUT" about Label1
screenshot dark-about
click "$ABOUT" about Command1    # Ok - fine!
wait_for "the about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the about box"

expect_readable "the launcher's picture caption" "$LAUNCHER" qwerl1 Label1 2 2 153 69
expect_readable "the launcher's text box" "$LAUNCHER" qwerl1 Text1/qt_scrollarea_viewport
screenshot dark-launcher

open_tape
type_text "12+"
sleep 0.3
read -r _ paper < <(text_contrast "$TAPE" FormCalc GridTape/qt_scrollarea_viewport)
[ $((16#${paper:0:2})) -lt 96 ] ||
    fail "the desktop palette is not dark (the tape is #$paper): qt6-gtk-platformtheme is needed"
expect_readable "the tape's display" "$TAPE" FormCalc PanelResult 4 4 203 25
expect_readable "the paper tape" "$TAPE" FormCalc GridTape/qt_scrollarea_viewport
expect_readable "the Num Lock lamp" "$TAPE" FormCalc NumLockState 2 2 24 24
screenshot dark-tape
open_options
sleep 0.3
expect_readable "the options' \"Add after each Number\"" "$OPTIONS" FormOptions OptionWhere_1 20 0 133 25
expect_readable "the options' tape length label" "$OPTIONS" FormOptions LabelTapeLen
screenshot dark-options
close_options

open_rpn
sleep 0.3
expect_readable "the RPN window's \"Fix 4\"" "$RPN" Calcrpn LabelFix
expect_readable "the RPN readout" "$RPN" Calcrpn Readout 2 2 229 21
screenshot dark-rpn

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command3    # Drag n Drop
CALC=$(window_id "Drag and Drop Calculator") || fail "\"Drag n Drop\" did not open \"Drag and Drop Calculator\""
wait_for "the calculator to be managed" 5 has_frame "$CALC"
click "$CALC" Calculator number_7
read -r fx fy < <(control_point "$CALC" Calculator Readout)
read -r mx my < <(control_point "$CALC" Calculator List1)
right_drag "$fx" "$fy" "$mx" "$my"
# The first entry stays selected, in the desktop's selection colours; the second one is not.
click "$CALC" Calculator number_8
right_drag "$fx" "$fy" "$mx" "$my"
sleep 0.3
screenshot dark-dragcalc
expect_readable "the memory list's second entry" "$CALC" Calculator List1/qt_scrollarea_viewport 0 18 120 100
expect_readable "the \"Math\" caption" "$CALC" Calculator Frame1 2 0 125 15
expect_readable "the calculator's display" "$CALC" Calculator Readout 2 2 173 21
