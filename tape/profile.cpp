#include "tape/profile.h"

#include "tape/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// A NUL byte reads as a blank wherever it stands, in reads and writes alike.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Folded(char c)
{
    if (c == '\0')
        return ' ';
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Folded(x) == Folded(y);
           });
}

// One line of a profile file. Reads and writes both see the file through ForEachProfileLine, so
// that the line a write replaces is always the line a read finds.
struct ProfileLine {
    // An unclosed header ("[Options") still ends the section before it; the keys after it
    // belong to no section a name can match.
    enum class Kind { Other, Section, UnclosedSection, Key };
    Kind kind = Kind::Other;
    std::size_t begin = 0;      // where the line starts in the text
    std::size_t contentEnd = 0; // where its line break starts
    std::size_t end = 0;        // after its line break
    std::string_view name;      // the section or the key, trimmed
    std::string_view value;     // a key's value, trimmed
};

void Classify(std::string_view text, ProfileLine& line)
{
    const std::string_view content = Trimmed(text.substr(line.begin, line.contentEnd - line.begin));
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return;
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close == std::string_view::npos) {
            line.kind = ProfileLine::Kind::UnclosedSection;
            return;
        }
        line.kind = ProfileLine::Kind::Section;
        line.name = Trimmed(content.substr(1, close - 1));
        return;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return;
    line.name = Trimmed(content.substr(0, equals));
    if (line.name.empty())
        return;
    line.kind = ProfileLine::Kind::Key;
    line.value = Trimmed(content.substr(equals + 1));
}

// Calls `visit` with every line of `text` in order, until it returns false. A line ends at "\n",
// "\r\n" or a lone "\r"; a byte-order mark at the start stays in the text but is no part of the
// first line. Names are compared with SameName and a value is taken with ValueText.
template <typename Visit>
void ForEachProfileLine(std::string_view text, Visit&& visit)
{
    for (std::size_t begin = text.starts_with("\xEF\xBB\xBF") ? 3 : 0; begin < text.size();) {
        ProfileLine line;
        line.begin = begin;
        const std::size_t stop = text.find_first_of("\r\n", begin);
        line.contentEnd = stop == std::string_view::npos ? text.size() : stop;
        line.end = line.contentEnd;
        if (stop != std::string_view::npos) {
            line.end = stop + 1;
            if (text[stop] == '\r' && line.end < text.size() && text[line.end] == '\n')
                ++line.end;
        }
        Classify(text, line);
        if (!visit(line))
            return;
        begin = line.end;
    }
}

std::string ValueText(std::string_view value)
{
    std::string text(value);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

bool IsHeader(const ProfileLine& line)
{
    return line.kind == ProfileLine::Kind::Section
           || line.kind == ProfileLine::Kind::UnclosedSection;
}

bool IsSection(const ProfileLine& line, std::string_view section)
{
    return line.kind == ProfileLine::Kind::Section && SameName(line.name, section);
}

// The first line of the key in any section of that name (duplicate sections read as one).
std::optional<ProfileLine> FindKey(std::string_view text, std::string_view section,
                                   std::string_view key)
{
    std::optional<ProfileLine> found;
    bool inSection = false;
    ForEachProfileLine(text, [&](const ProfileLine& line) {
        if (IsHeader(line))
            inSection = IsSection(line, section);
        else if (line.kind == ProfileLine::Kind::Key && inSection && SameName(line.name, key))
            found = line;
        return !found;
    });
    return found;
}

// A write edits the text, leaving every other line byte for byte as it was: the first line of
// the key in a section of that name is replaced; a new key goes after the last key of the first
// such section (right after its header when it has none); a new section is appended at the end.
// New lines take the file's own line ending.
std::string SetKeyInText(const std::string& text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    if (const std::optional<ProfileLine> line = FindKey(text, section, key))
        return text.substr(0, line->begin) + keyLine + text.substr(line->contentEnd);

    std::string newline;
    // Where a new key goes: after the last key line of the first section of that name.
    std::optional<std::size_t> insertAt;
    bool inFirstSection = false;
    ForEachProfileLine(text, [&](const ProfileLine& line) {
        if (newline.empty() && line.contentEnd != line.end)
            newline = text.substr(line.contentEnd, line.end - line.contentEnd);
        if (IsHeader(line)) {
            inFirstSection = !insertAt && IsSection(line, section);
            if (inFirstSection)
                insertAt = line.end;
        } else if (line.kind == ProfileLine::Kind::Key && inFirstSection) {
            insertAt = line.end;
        }
        return true;
    });
    if (newline.empty())
        newline = "\n";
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

std::optional<std::string> ProfileText::Value(std::string_view section, std::string_view key) const
{
    if (const std::optional<ProfileLine> line = FindKey(m_text, section, key))
        return ValueText(line->value);
    return std::nullopt;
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
    // not read back; such a key is left out instead of leaving a damaged line behind. The edited
    // text is checked for every key at once.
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
    // The next read would ignore a file past the limit and lose every setting in it.
    if (after.size() > ProfileFileMaxSize) {
        std::fprintf(stderr,
                     "qwerl: the settings file %s would grow past %zu MB; it is left as it is\n",
                     path.c_str(), ProfileFileMaxSize / (1024 * 1024));
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash)))
        return false;
    const bool written = WriteFileAtomically(path, after, ops).written();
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
            m_busy = false;
            return;
        }
        m_busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!m_busy || std::chrono::steady_clock::now() >= deadline)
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
