#pragma once

class QWidget;

namespace qwerl {

// Centres a top-level window on its screen: Top first, then Left, from the screen's and the
// window's outer (frame) sizes, kept inside the screen's available area.
void CenterForm(QWidget* window);

} // namespace qwerl
