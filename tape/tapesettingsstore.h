#pragma once

// The tape calculator's settings file, for the one program that uses it: made with the file's
// path (the program resolves it once, usually as SettingsFilePath()), it loads every setting
// with one read and one parse, and writes each group of keys the moment the user changes it.
//
// Nothing is cached. Each write reads the file again, sets only its own keys in what it read and
// replaces the file atomically, so that whatever another program (or a second running suite)
// changed in the file since the load survives. Writers of two suites at once take turns
// (ProfileFolderLock), so that neither replaces the file with a copy lacking the other's key.
//
// The window never waits for that turn: while another process holds the folder, a change waits in
// the store, and a thread of the store writes the waiting changes as soon as the folder is free,
// in their order, the latest value of each key winning, with one fresh read of the file. Changes
// still waiting when the store ends (with the program) are written then: it waits for the folder
// at most its lock wait, then writes anyway, since a lost setting is worse than a rare clash.
//
// The writers report whether every key of their group was written now; a change left waiting
// reports false. A failed write is harmless and callers may ignore it.
#include "tape/profile.h"
#include "tape/tapesettings.h"
#include "tape/whenfreewriter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qwerl {

class TapeSettingsStore {
public:
    // How the file is read: ReadProfileFile, or a stand-in that counts or changes the reads.
    using Reader = std::function<ProfileFileText(const std::string& path)>;

    // `lockWait`: how long the end of the store waits for another writer of the same folder (a
    // second running suite) before it writes the changes still waiting anyway.
    explicit TapeSettingsStore(std::string path, Reader reader = ReadProfileFile,
                               std::chrono::milliseconds lockWait = ProfileLockWait);
    TapeSettingsStore(const TapeSettingsStore&) = delete;
    TapeSettingsStore& operator=(const TapeSettingsStore&) = delete;

    const std::string& path() const { return m_path; }

    // Every key in the order "TapeVisible", "FixedFloat", "TapeLength", "PasteAddWhere",
    // "PasteAddWhat", "KeepTape", "Main Left", "Main Top", "Options Left", "Options Top", "Bold",
    // "Italic", "Size", "Name", with the corrections TapeSettings states. A missing file, section
    // or key gives the default; the file is read once. A file over ProfileFileMaxSize gives every
    // default and one line on standard error; no writer replaces it, nor makes a smaller file
    // larger than that.
    TapeSettings load() const;

    // "Options" "TapeVisible" = -1 or 0.
    bool WriteTapeVisible(bool visible);

    // "Options" "KeepTape" = -1 or 0.
    bool WriteKeepTape(bool keep);

    // "Options" "FixedFloat" = the number format mode.
    bool WriteFixedFloat(int mode);

    // "Font" "Bold", "Italic", "Size", then "Name". The size is written as its shortest decimal
    // text, which may carry a fraction («8.25», «10»).
    bool WriteTapeFont(bool bold, bool italic, double size, const std::string& name);

    // "Options" "TapeLength", "PasteAddWhere", "PasteAddWhat".
    bool WritePasteOptions(int tapeLength, int pasteAddWhere, int pasteAddWhat);

    // At close: "Position" "Main Top" then "Main Left" only when the tape window is in its normal
    // state (neither minimised nor maximised), then "Options Top" and "Options Left" always.
    bool WriteWindowPositions(bool mainWindowNormal, std::int32_t mainLeft, std::int32_t mainTop,
                              std::int32_t optionsLeft, std::int32_t optionsTop);

private:
    struct Change {
        std::string_view section;
        std::string_view key;
        std::string value;
    };

    // Adds the keys to the waiting changes, the latest value of each key winning, and writes
    // them when the folder is free.
    bool write(const std::vector<ProfileKey>& keys);
    // One read of the file, the keys set in their order, one atomic replacement.
    bool writeChanges(const std::vector<Change>& changes) const;

    std::string m_path;
    Reader m_reader;
    std::vector<Change> m_waiting;
    // Last: it ends first, writing what still waits.
    WhenFreeWriter m_writer;
};

} // namespace qwerl
