#include "tape/tapesettings.h"

namespace qwerl {

ScreenPosition PullOntoScreen(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::int32_t screenWidth,
                              std::int32_t screenHeight)
{
    // Summed in 64 bits: a position near the 32-bit limit plus a width must not wrap.
    ScreenPosition pos{left, top};
    if (std::int64_t(left) + width > screenWidth)
        pos.left = std::int32_t(std::int64_t(screenWidth) - width);
    if (std::int64_t(top) + height > screenHeight)
        pos.top = std::int32_t(std::int64_t(screenHeight) - height);
    return pos;
}

} // namespace qwerl
