#include "tape/profile.h"

#include "tape/atomicfile.h"

// The file is read as bytes: names and values are compared and kept as they are.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qwerl {

namespace {

std::string_view TextOf(const ProfileFileText& file)
{
    return file.text ? std::string_view(*file.text) : std::string_view();
}

// The leading integer of a value, saturated far beyond any range a caller clamps to, so that
// «99999999999» stays a large number instead of wrapping.
long long LeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long saturation = 1'000'000'000'000LL;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(saturation, magnitude * 10 + (text[i] - '0'));
    return negative ? -magnitude : magnitude;
}

template <typename Int>
Int ClampTo(long long value)
{
    return static_cast<Int>(std::clamp<long long>(value, std::numeric_limits<Int>::min(),
                                                  std::numeric_limits<Int>::max()));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// One line of the file as the parser sees it: lines are told apart exactly as SimpleIni tells
// them apart, so that the line a write replaces is the line a read finds.
struct ProfileLine {
    // An unclosed header ("[Options") still ends the section before it; the keys after it
    // belong to no section a name can match.
    enum class Kind { Other, Section, UnclosedSection, Key };
    Kind kind = Kind::Other;
    std::string_view name; // the section or the key, trimmed
};

ProfileLine ClassifyLine(std::string_view line)
{
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == ';' || text.front() == '#')
        return {};
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return {ProfileLine::Kind::UnclosedSection, {}};
        return {ProfileLine::Kind::Section, Trimmed(text.substr(1, close - 1))};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view key = Trimmed(text.substr(0, equals));
    if (key.empty())
        return {};
    return {ProfileLine::Kind::Key, key};
}

// SimpleIni's own Save would rebuild the whole file (blank lines between sections, comments after
// the last key dropped), so a write edits the text instead, leaving every other line byte for
// byte as it was: the first line of the key in a section of that name is replaced; a new key
// goes after the last key of the first such section (right after its header when it has none);
// a new section is appended at the end. New lines take the file's own line ending.
std::string SetKeyInText(const std::string& text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    struct Line {
        std::size_t begin, contentEnd, end;
    };
    std::vector<Line> lines;
    // A byte-order mark stays where it is but is not part of the first line's name.
    const std::size_t first = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // A line ends at "\n", "\r\n" or a lone "\r", as the parser ends it.
    for (std::size_t begin = first; begin < text.size();) {
        const std::size_t stop = text.find_first_of("\r\n", begin);
        const std::size_t contentEnd = stop == std::string::npos ? text.size() : stop;
        std::size_t end = contentEnd;
        if (stop != std::string::npos) {
            end = stop + 1;
            if (text[stop] == '\r' && end < text.size() && text[end] == '\n')
                ++end;
        }
        lines.push_back({begin, contentEnd, end});
        begin = end;
    }
    std::string newline = "\n";
    for (const Line& line : lines) {
        if (line.contentEnd != line.end) {
            newline = text.substr(line.contentEnd, line.end - line.contentEnd);
            break;
        }
    }
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    // Where a new key goes: after the last key line of the first section of that name.
    std::optional<std::size_t> insertAt;
    bool inSection = false;
    bool inFirstSection = false;
    for (const Line& line : lines) {
        const std::string_view content(text.data() + line.begin, line.contentEnd - line.begin);
        const ProfileLine parsed = ClassifyLine(content);
        if (parsed.kind == ProfileLine::Kind::Section
            || parsed.kind == ProfileLine::Kind::UnclosedSection) {
            inSection = parsed.kind == ProfileLine::Kind::Section && SameName(parsed.name, section);
            inFirstSection = inSection && !insertAt;
            if (inFirstSection)
                insertAt = line.end;
        } else if (parsed.kind == ProfileLine::Kind::Key && inSection) {
            // Duplicate sections read as one, so the key is looked for in all of them.
            if (SameName(parsed.name, key))
                return text.substr(0, line.begin) + keyLine + text.substr(line.contentEnd);
            if (inFirstSection)
                insertAt = line.end;
        }
    }
    std::string result = text;
    if (insertAt) {
        const bool lineEnded = text[*insertAt - 1] == '\n' || text[*insertAt - 1] == '\r';
        result.insert(*insertAt, lineEnded ? keyLine + newline : newline + keyLine);
        return result;
    }
    if (!result.empty() && result.back() != '\n' && result.back() != '\r')
        result += newline;
    result += "[" + std::string(section) + "]" + newline + keyLine + newline;
    return result;
}

bool MakeDirectories(const std::string& dir)
{
    if (dir.empty())
        return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash)))
        return false;
    // Settings are private to the user, as the base-directory conventions ask.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::string ProfileDirectory()
{
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/qwerl";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::geteuid());
        home = user && user->pw_dir ? user->pw_dir : "";
    }
    return std::string(home) + "/.config/qwerl";
}

std::string SettingsFilePath() { return ProfileDirectory() + "/" + std::string(SettingsFileName); }

std::string ResolveProfilePath(const std::string& file)
{
    if (file.find('/') != std::string::npos)
        return file;
    return ProfileDirectory() + "/" + file;
}

ProfileFileText ReadProfileFile(const std::string& path)
{
    ProfileFileText result;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        result.missing = errno == ENOENT;
        return result;
    }
    // Opening a device can have effects of its own, so only regular files are opened at all.
    if (!S_ISREG(before.st_mode))
        return result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        result.tooLarge = std::uint64_t(st.st_size) > ProfileFileMaxSize;
        std::string text;
        char chunk[8192];
        while (!result.tooLarge) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                text.append(chunk, static_cast<std::size_t>(n));
                // A file that grows while it is read is judged by what was read.
                result.tooLarge = text.size() > ProfileFileMaxSize;
            } else if (n == 0) {
                result.text = std::move(text);
                break;
            } else if (errno != EINTR) {
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

// Parsed with multiple keys allowed, so that of two lines with the same key the first one
// counts, which is also the line a write replaces.
struct ProfileText::Parsed {
    CSimpleIniA ini{false, true, false};
    bool ok = false;
};

ProfileText::ProfileText(std::string_view text) : m_parsed(std::make_unique<Parsed>())
{
    // The parser would stop at a NUL byte while a write edits every line after it: read a NUL as
    // a blank, so that reads and writes see the same lines.
    if (text.find('\0') != std::string_view::npos) {
        std::string blanked(text);
        std::replace(blanked.begin(), blanked.end(), '\0', ' ');
        m_parsed->ok = m_parsed->ini.LoadData(blanked.data(), blanked.size()) >= 0;
    } else {
        m_parsed->ok = m_parsed->ini.LoadData(text.data(), text.size()) >= 0;
    }
}

ProfileText::~ProfileText() = default;

std::optional<std::string> ProfileText::Value(std::string_view section, std::string_view key) const
{
    if (!m_parsed->ok)
        return std::nullopt;
    const std::string sectionName(section);
    const std::string keyName(key);
    const char* value = m_parsed->ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::int16_t ProfileText::GetInt(std::string_view section, std::string_view key,
                                 int defaultValue) const
{
    const std::optional<std::string> value = Value(section, key);
    return ClampTo<std::int16_t>(value ? LeadingInteger(*value) : defaultValue);
}

std::int32_t ProfileText::GetInt32(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const
{
    const std::optional<std::string> value = Value(section, key);
    return value ? ClampTo<std::int32_t>(LeadingInteger(*value)) : defaultValue;
}

int ProfileText::GetString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::string& buffer, int size) const
{
    const std::optional<std::string> value = Value(section, key);
    const std::string_view text = value ? std::string_view(*value) : defaultValue;
    std::size_t count = std::min<std::size_t>(text.size(), size > 0 ? std::size_t(size - 1) : 0);
    // Never cut a UTF-8 character in half: a face name must stay valid text.
    if (count < text.size()) {
        while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
            --count;
    }
    buffer.assign(text.substr(0, count));
    return static_cast<int>(count);
}

std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                                  const std::string& file)
{
    const ProfileFileText read = ReadProfileFile(ResolveProfilePath(file));
    return ProfileText(TextOf(read)).GetInt(section, key, defaultValue);
}

std::int32_t GetPrivateProfileInt32(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue, const std::string& file)
{
    const ProfileFileText read = ReadProfileFile(ResolveProfilePath(file));
    return ProfileText(TextOf(read)).GetInt32(section, key, defaultValue);
}

int GetPrivateProfileString(std::string_view section, std::string_view key,
                            std::string_view defaultValue, std::string& buffer, int size,
                            const std::string& file)
{
    const ProfileFileText read = ReadProfileFile(ResolveProfilePath(file));
    return ProfileText(TextOf(read)).GetString(section, key, defaultValue, buffer, size);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file)
{
    const std::string path = ResolveProfilePath(file);
    const ProfileFolderLock lock(path, ProfileLockWait);
    return WriteProfileKeys(path, ReadProfileFile(path), {{section, key, std::string(value)}});
}

bool WriteProfileKeys(const std::string& path, const ProfileFileText& current,
                      const std::vector<ProfileKey>& keys)
{
    return WriteProfileKeys(path, current, keys, AtomicFileOps::System());
}

bool WriteProfileKeys(const std::string& path, const ProfileFileText& current,
                      const std::vector<ProfileKey>& keys, const AtomicFileOps& ops)
{
    // A file that exists but cannot be read is left alone rather than replaced by a few keys.
    if (!current.text && !current.missing)
        return false;
    const std::string_view before = TextOf(current);
    const auto readsBack = [](const ProfileText& parsed, const ProfileKey& key) {
        return parsed.Value(key.section, key.key) == std::string(Trimmed(key.value));
    };
    // A name or value the file format cannot hold (a "=" or "]" in a name, a line break) would
    // not read back; such a key is left out instead of leaving a damaged line behind. One parse
    // of the edited text checks every key at once.
    std::string after(before);
    for (const ProfileKey& key : keys)
        after = SetKeyInText(after, key.section, key.key, key.value);
    std::vector<bool> held(keys.size(), true);
    const ProfileText parsed(after);
    const auto heldInParsed = [&](const ProfileKey& key) { return readsBack(parsed, key); };
    if (!std::all_of(keys.begin(), keys.end(), heldInParsed)) {
        // A key that cannot be held may also carry the keys around it into another section (a
        // value with a section header in it): set and check them one at a time instead, each on
        // the keys before it, as separate writes would.
        after.assign(before);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string edited = SetKeyInText(after, keys[i].section, keys[i].key, keys[i].value);
            held[i] = readsBack(ProfileText(edited), keys[i]);
            if (held[i])
                after = std::move(edited);
        }
    }
    if (std::none_of(held.begin(), held.end(), [](bool h) { return h; }))
        return false;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash)))
        return false;
    const bool written = !WriteFileAtomically(path, after, ops).has_value();
    return written && std::all_of(held.begin(), held.end(), [](bool h) { return h; });
}

ProfileFolderLock::ProfileFolderLock(const std::string& path, std::chrono::milliseconds wait)
{
    const std::size_t slash = path.find_last_of('/');
    std::string folder = ".";
    if (slash != std::string::npos)
        folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (!MakeDirectories(folder))
        return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Polled rather than blocking, so that the wait has an end.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
}

ProfileFolderLock::~ProfileFolderLock()
{
    // Closing the descriptor releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace qwerl
