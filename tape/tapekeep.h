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
#include "tape/profile.h"
#include "tape/tapeengine.h"
#include "tape/whenfreewriter.h"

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

// The kept file's writes, in turn with the other writers of its folder, and without the window
// ever waiting for that turn: while another process holds the folder, the latest change waits and
// is written as soon as the folder is free. What still waits when the writer ends is written then,
// after waiting for the folder at most `lockWait`. A write that fails (a full disk, a read-only
// folder) is tried again with the next change.
class KeptTapeWriter {
public:
    explicit KeptTapeWriter(std::string path, std::chrono::milliseconds lockWait = ProfileLockWait);

    const std::string& path() const { return m_path; }

    // The file becomes `snapshot` (its folder is made as needed). True when written now.
    bool write(TapeSnapshot snapshot);
    // The file goes (Keep Tape switched off), a snapshot still waiting with it. True when done now.
    bool remove();

private:
    bool change(std::optional<TapeSnapshot> snapshot);

    std::string m_path;
    // What waits: nothing, or the file's next content (none: no file).
    std::optional<std::optional<TapeSnapshot>> m_waiting;
    // Last: it ends first, writing what still waits.
    WhenFreeWriter m_writer;
};

// The kept tape at `path`; nothing when there is none, or when it cannot be read back: then it
// is moved aside to `path` + ".bad" and one line on standard error says so.
std::optional<TapeSnapshot> LoadKeptTape(const std::string& path);

} // namespace qwerl
