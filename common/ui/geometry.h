#pragma once

// Layout tables give twips; widgets take device-independent pixels.
#include "common/twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace qwerl {

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}
inline QSize TwipsSize(int width, int height)
{
    return {TwipsToPixels(width), TwipsToPixels(height)};
}
inline QPoint TwipsPoint(int left, int top) { return {TwipsToPixels(left), TwipsToPixels(top)}; }

// One row of a layout table: a control's place in twips.
struct TwipsPlace {
    int left, top, width, height;
    QRect rect() const { return TwipsRect(left, top, width, height); }
};

} // namespace qwerl
