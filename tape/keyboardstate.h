#pragma once

// The keyboard's lock state as the window system reports it. Only X11 tells a client the state of
// its Num Lock; elsewhere (offscreen, Wayland) the answer is "unknown", never a guess.
#include <optional>

namespace qwerl {

// Whether Num Lock is on, or nothing when the platform offers no way to read it.
std::optional<bool> ReadNumLock();

} // namespace qwerl
