#pragma once

// The tape's limits, shared by the paper tape, the settings file, the options dialog and the
// window: whatever reaches them from outside is pulled into these ranges.
namespace qwerl {

inline constexpr int TapeLengthMin = 40;
inline constexpr int TapeLengthMax = 1000;
inline constexpr int TapeLengthDefault = 255;

inline constexpr int FontSizeMin = 6;
inline constexpr int FontSizeMax = 20;

} // namespace qwerl
