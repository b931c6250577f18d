#pragma once

// Ends the whole program at once, as the launcher's "Done" does: every window disappears and no
// window's close handler runs (so nothing is written on the way out).
namespace qwerl {

void EndProgram();

} // namespace qwerl
