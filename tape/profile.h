#pragma once

// The profile service the tape calculator keeps its settings with: sectioned key=value files
// read and written one key at a time, in the manner of the classic private-profile functions.
//
// Sections and keys match without regard to case. A missing file, section or key is never an
// error: every read has a default. A write changes only its own key; every other key, comment
// and line keeps its place, and the file is replaced atomically, so a failed write leaves the
// previous file whole. A file named without a directory ("ROLLSUM.INI") lives in the profile
// directory, $XDG_CONFIG_HOME/qwerl (or ~/.config/qwerl).
#include <cstdint>
#include <string>
#include <string_view>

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

} // namespace qwerl
