#pragma once

// The profile service the tape calculator keeps its settings with: sectioned key=value files
// read and written one key at a time, in the manner of the classic private-profile functions.
//
// Sections and keys match without regard to case. A missing file, section or key is never an
// error: every read has a default. A write changes only its own key; every other key, comment
// and line keeps its place, and the file is replaced atomically, so a failed write leaves the
// previous file whole. A file named without a directory ("ROLLSUM.INI") lives in the profile
// directory, $XDG_CONFIG_HOME/qwerl (or ~/.config/qwerl).
#include "tape/atomicfile.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qwerl {

// The tape calculator's settings file, as its code names it.
inline constexpr std::string_view SettingsFileName = "ROLLSUM.INI";

// $XDG_CONFIG_HOME/qwerl, or $HOME/.config/qwerl when XDG_CONFIG_HOME is unset, empty or not
// an absolute path.
// Looked up afresh on every call; the directory is created by the first write, not here.
std::string ProfileDirectory();

// The full path of the tape calculator's settings file: ProfileDirectory() + "/ROLLSUM.INI".
std::string SettingsFilePath();

// The path a profile operation uses for `file`: a name without a "/" is placed in
// ProfileDirectory(); any other path is used as it is.
std::string ResolveProfilePath(const std::string& file);

// The integer at the start of the key's value: leading blanks skipped, an optional sign, then
// decimal digits («8.25» reads 8, «  -12x» reads -12); a value with no leading digits reads 0.
// A value beyond the 16-bit range is clamped to -32768..32767, never wrapped. `defaultValue`
// (clamped the same way) when the key is absent.
std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                                  const std::string& file);

// The same reading with a 32-bit result, for window positions in twips, which may pass 32767.
std::int32_t GetPrivateProfileInt32(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue, const std::string& file);

// Copies the key's value (or `defaultValue` when the key is absent) into `buffer`, at most
// `size` - 1 characters, and returns the number of characters copied. `size` 80 keeps at most 79.
int GetPrivateProfileString(std::string_view section, std::string_view key,
                            std::string_view defaultValue, std::string& buffer, int size,
                            const std::string& file);

// Sets the key to `value`, creating the directory, the file, the section and the key as needed.
// The line is written "Key=value" with no spaces around "="; keys with blanks ("Main Left")
// are written as they are. Returns false when the file could not be replaced (read-only file,
// full disk, a path that is not a regular file, ...); the settings keep working either way, so
// callers may ignore it.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file);

// A settings file is a few hundred bytes; a larger one is not the program's and is not read.
inline constexpr std::size_t ProfileFileMaxSize = 4 * 1024 * 1024;

// A profile file as read from its path: its bytes, or nothing when there is no readable regular
// file there (a pipe or a device is never opened, so a read can neither hang nor flood) or the
// file holds more than ProfileFileMaxSize bytes.
struct ProfileFileText {
    bool missing = false; // nothing at the path at all: a write may create the file
    std::optional<std::string> text;
    bool tooLarge = false; // a regular file over ProfileFileMaxSize, left unread
};

ProfileFileText ReadProfileFile(const std::string& path);

// A profile file's text, answering any number of reads exactly as the profile functions above
// answer them for a file holding that text. Reads and writes see the lines of a file through one
// parser: a NUL byte reads as a blank, a line ends at "\n", "\r\n" or a lone "\r", and every
// key a read finds is the key a write replaces.
class ProfileText {
public:
    explicit ProfileText(std::string_view text) : m_text(text) {}

    // The key's value as the file holds it (trimmed), or nothing when the key is absent.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::int16_t GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::int32_t GetInt32(std::string_view section, std::string_view key,
                          std::int32_t defaultValue) const;
    int GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                  std::string& buffer, int size) const;

private:
    std::string m_text;
};

// One key of a write that sets several at once.
struct ProfileKey {
    std::string_view section;
    std::string_view key;
    std::string value;
};

// Sets the keys, in their order, in `current` (the file at `path` as just read) and replaces the
// file once, atomically, creating its directory as needed. Each key is set as
// WritePrivateProfileString sets it; a key the file format cannot hold is left out and the
// others are still written. A file that would grow past ProfileFileMaxSize is left as it is, with
// one line on standard error. Returns true only when every key was written.
bool WriteProfileKeys(const std::string& path, const ProfileFileText& current,
                      const std::vector<ProfileKey>& keys);
bool WriteProfileKeys(const std::string& path, const ProfileFileText& current,
                      const std::vector<ProfileKey>& keys, const AtomicFileOps& ops);

// How long a writer waits for another writer of the same profile folder before it writes anyway.
inline constexpr std::chrono::milliseconds ProfileLockWait{2000};

// Serialises the writers of the profile files in one folder, across processes: holds
// flock(LOCK_EX) on the folder of `path` itself (created as a write would create it), so that no
// other file appears in it. Waits at most `wait` for another writer; after that, or when the
// folder cannot be opened, it holds nothing and the write goes ahead unlocked, since a lost
// setting is better than a hung window.
class ProfileFolderLock {
public:
    ProfileFolderLock(const std::string& path, std::chrono::milliseconds wait);
    ~ProfileFolderLock();
    ProfileFolderLock(const ProfileFolderLock&) = delete;
    ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Not held because another writer holds the folder still (not because it cannot be opened).
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

} // namespace qwerl
