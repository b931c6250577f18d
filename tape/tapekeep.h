#pragma once

// The tape kept between runs ("View > Keep Tape"): the calculator's state and its tape's rows in a
// small text file in the user's state folder, $XDG_STATE_HOME/qwerl (~/.local/state/qwerl when
// XDG_STATE_HOME is unset, empty or not absolute). It is written as the settings file is: under
// the folder's lock, by an atomic replacement that first sweeps the temporary files of writers
// that died.
//
// The file begins with its format's name and version, holds one field a line and ends with "end",
// so a truncated file, an edited one, one from a newer version or one larger than any tape can
// produce is refused as a whole. A refused file is moved aside as NAME.bad (one line on standard
// error says so), so nothing that could still be read is overwritten by the next write.
#include "tape/atomicfile.h"
#include "tape/tapeengine.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qwerl {

inline constexpr std::string_view KeptTapeFileName = "KEPTTAPE.TXT";

// The format's version; a file of a later one is refused.
inline constexpr int KeptTapeVersion = 1;

// No tape comes near this: 1,000 rows of the widest cells and the longest entry take about 100 KB.
inline constexpr std::size_t KeptTapeMaxSize = 1024 * 1024;

// $XDG_STATE_HOME/qwerl, or $HOME/.local/state/qwerl; looked up afresh on every call.
std::string StateDirectory();
// StateDirectory() + "/" + KeptTapeFileName.
std::string KeptTapePath();

// The snapshot as the file's text, and back. Reading refuses anything this writer would not
// have written: nothing comes back then.
std::string KeptTapeText(const TapeSnapshot& snapshot);
std::optional<TapeSnapshot> ReadKeptTapeText(std::string_view text);

// Writes the file at `path` (its folder is made as needed); the reason in words when it fails.
// `lockWait`: how long to wait for another writer of the folder before writing anyway.
WriteResult WriteKeptTape(const std::string& path, const TapeSnapshot& snapshot,
                          std::chrono::milliseconds lockWait);

// The kept tape at `path`; nothing when there is none, or when it cannot be read back: then it
// is moved aside to `path` + ".bad" and one line on standard error says so.
std::optional<TapeSnapshot> LoadKeptTape(const std::string& path);

// Removes the kept file (Keep Tape switched off); nothing when there is none.
void RemoveKeptTape(const std::string& path);

} // namespace qwerl
