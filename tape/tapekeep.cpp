/*
 * Turns a snapshot of the calculator and its tape into lines of text and back, and keeps that text
 * in a file. On the way out, KeptTapeWriter holds the newest snapshot until its writer runs the
 * job, which formats it and replaces the file atomically. On the way in, LoadKeptTape reads the
 * file and has it parsed in full or not at all; a file that fails is moved aside. The reader asks
 * for the fields in the very order in which they are written, so KeptTapeText and ReadKeptTapeText
 * have to change together, and the version with them.
 */
#include "tape/tapekeep.h"

#include "tape/atomicfile.h"
#include "tape/profile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace qwerl {

namespace {

constexpr std::string_view Magic = "QwerlKeptTape";
constexpr std::string_view End = "end";

// No cell, entry or caption of a tape comes near this; the entry's own limit is 1,100.
constexpr std::size_t TextFieldMax = 4096;

// ---- writing ------------------------------------------------------------------------------------

// Backslash, tab, CR, LF and the other control bytes escaped, so that a field is one line.
void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : text) {
        // Bytes from 0x80 up, as in UTF-8 text, would be negative in a signed char and pass for
        // control bytes; as unsigned they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                // Two hex digits, high half first: byte 0x1b is written as \x1b. The reader
                // expects exactly two.
                out += "\\x";
                out += Hex[byte >> 4];
                out += Hex[byte & 15];
            } else {
                out += c;
            }
        }
    }
}

void AppendNumber(std::string& out, std::string_view key, double value)
{
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 stays "0.1". It adds no closing zero byte, so the end comes from
    // result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(key).append(" ").append(buffer, result.ptr).append("\n");
}

void AppendInt(std::string& out, std::string_view key, long long value)
{
    out.append(key).append(" ").append(std::to_string(value)).append("\n");
}

void AppendText(std::string& out, std::string_view key, std::string_view text)
{
    out.append(key).append(" ");
    AppendEscaped(out, text);
    out += '\n';
}

// ---- reading ------------------------------------------------------------------------------------

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // AppendEscaped leaves no raw control byte, so one found here means the text was not
        // written by it.
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 'x': {
            unsigned value = 0;
            // i stands on the x and both digits must follow: in "\x1b" i is 1 and i + 2 is 3, the
            // last index of four characters.
            if (i + 2 >= text.size())
                return std::nullopt;
            const auto result =
                std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            // from_chars stops at the first character that is no hex digit, so the end is checked
            // too; "\x1g" would otherwise pass as 1.
            if (result.ec != std::errc() || result.ptr != text.data() + i + 3)
                return std::nullopt;
            out += static_cast<char>(value);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    // The limit counts the bytes after unescaping, so a field full of escapes may take up more
    // than this in the file.
    if (out.size() > TextFieldMax)
        return std::nullopt;
    return out;
}

// The text's lines, read one at a time; each must be "key value" with the key asked for.
class Lines {
public:
    // Only a view is kept, and the lines handed out are views into the same text, so the caller's
    // text has to outlive them.
    explicit Lines(std::string_view text) : m_rest(text) {}

    std::optional<std::string_view> next()
    {
        const std::size_t end = m_rest.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // every line, the last one too, ends with LF
        const std::string_view line = m_rest.substr(0, end);
        m_rest.remove_prefix(end + 1);
        return line;
    }

    // The blank after the key is checked so that a longer key with the same beginning does not
    // match. The line is used up even when it does not fit, so a caller cannot try another key on
    // it.
    std::optional<std::string_view> field(std::string_view key)
    {
        const std::optional<std::string_view> line = next();
        if (!line || line->size() <= key.size() || line->substr(0, key.size()) != key
            || (*line)[key.size()] != ' ')
            return std::nullopt;
        return line->substr(key.size() + 1);
    }

    std::optional<double> number(std::string_view key)
    {
        const std::optional<std::string_view> value = field(key);
        if (!value)
            return std::nullopt;
        double number = 0;
        const auto result = std::from_chars(value->data(), value->data() + value->size(), number);
        // The whole value has to be a number, so "1.5x" fails. from_chars also accepts "inf" and
        // "nan", which the last test refuses.
        if (result.ec != std::errc() || result.ptr != value->data() + value->size()
            || !std::isfinite(number))
            return std::nullopt;
        return number;
    }

    // Both bounds are allowed values. With low equal to high a single value passes, which is how
    // the version is checked.
    std::optional<long long> integer(std::string_view key, long long low, long long high)
    {
        const std::optional<std::string_view> value = field(key);
        if (!value)
            return std::nullopt;
        long long number = 0;
        const auto result = std::from_chars(value->data(), value->data() + value->size(), number);
        if (result.ec != std::errc() || result.ptr != value->data() + value->size() || number < low
            || number > high)
            return std::nullopt;
        return number;
    }

    std::optional<std::string> text(std::string_view key)
    {
        // An empty text leaves nothing after the blank.
        const std::optional<std::string_view> line = next();
        if (!line || line->substr(0, key.size()) != key || line->size() < key.size() + 1
            || (*line)[key.size()] != ' ')
            return std::nullopt;
        return Unescaped(line->substr(key.size() + 1));
    }

    bool atEnd() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

std::optional<bool> Flag(Lines& lines, std::string_view key)
{
    const std::optional<long long> value = lines.integer(key, 0, 1);
    if (!value)
        return std::nullopt;
    return *value == 1;
}

// Moving the file away keeps the next write to the same path from replacing it. rename overwrites
// an earlier ".bad" file, so at most one is kept per path.
void SayMovedAside(const std::string& path, const std::string& why)
{
    const std::string aside = path + ".bad";
    const std::string what = ::rename(path.c_str(), aside.c_str()) == 0
                                 ? "moved aside to " + aside
                                 : "left where it is (" + std::string(std::strerror(errno)) + ")";
    std::fprintf(stderr,
                 "qwerl: the kept tape %s cannot be read back (%s): %s; the tape starts empty\n",
                 path.c_str(), why.c_str(), what.c_str());
}

} // namespace

std::string StateDirectory()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules ask, and so is an
    // empty one.
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/qwerl";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/qwerl";
}

std::string KeptTapePath() { return StateDirectory() + "/" + std::string(KeptTapeFileName); }

std::string KeptTapeText(const TapeSnapshot& snapshot)
{
    const TapeCalculatorState& state = snapshot.state;
    std::string out;
    out.append(Magic).append(" ").append(std::to_string(KeptTapeVersion)).append("\n");
    AppendNumber(out, "currentValue", state.currentValue);
    AppendNumber(out, "accumulator", state.accumulator);
    AppendNumber(out, "memoryValue", state.memoryValue);
    AppendText(out, "entryText", state.entryText);
    AppendText(out, "caption", state.caption);
    // Enumerators are stored as their numbers. Reordering one of these enums would give files
    // already kept another meaning without any error on reading.
    AppendInt(out, "calcState", static_cast<int>(state.calcState));
    AppendInt(out, "pendingOp", static_cast<int>(state.pendingOp));
    AppendInt(out, "displaySync", static_cast<int>(state.displaySync));
    AppendInt(out, "secondIsComputed", state.secondIsComputed ? 1 : 0);
    for (const bool highlighted : state.highlighted)
        AppendInt(out, "highlighted", highlighted ? 1 : 0);
    AppendInt(out, "memoryVisible", state.memoryVisible ? 1 : 0);
    // The count comes before the rows because row lines have no key; it tells the reader where
    // they stop.
    AppendInt(out, "rows", static_cast<long long>(snapshot.rows.size()));
    for (const TapeRow& row : snapshot.rows) {
        AppendEscaped(out, row.numberCell);
        // A tab inside a cell is written as an escape, so the raw tab can only be the separator.
        out += '\t';
        AppendEscaped(out, row.markCell);
        out += '\n';
    }
    out.append(End).append("\n");
    return out;
}

std::optional<TapeSnapshot> ReadKeptTapeText(std::string_view text)
{
    if (text.size() > KeptTapeMaxSize)
        return std::nullopt;
    Lines lines(text);
    // The first line has the same "key value" form as the others, with Magic as the key. A file of
    // another version is refused, not converted.
    if (lines.integer(Magic, KeptTapeVersion, KeptTapeVersion) == std::nullopt)
        return std::nullopt;
    TapeSnapshot snapshot;
    TapeCalculatorState& state = snapshot.state;
    const std::optional<double> currentValue = lines.number("currentValue");
    const std::optional<double> accumulator = lines.number("accumulator");
    const std::optional<double> memoryValue = lines.number("memoryValue");
    std::optional<std::string> entryText = lines.text("entryText");
    std::optional<std::string> caption = lines.text("caption");
    // The bounds are the lowest and highest numbers accepted before the casts to the enums below.
    // A new enumerator beyond them would be written but refused here until its bound is raised.
    const std::optional<long long> calcState = lines.integer("calcState", 0, 4);
    const std::optional<long long> pendingOp = lines.integer("pendingOp", 0, 5);
    const std::optional<long long> displaySync = lines.integer("displaySync", 0, 2);
    const std::optional<bool> secondIsComputed = Flag(lines, "secondIsComputed");
    // A failed read may leave the later ones out of step, but one missing value is enough to
    // refuse the text, so they are checked together.
    if (!currentValue || !accumulator || !memoryValue || !entryText || !caption || !calcState
        || !pendingOp || !displaySync || !secondIsComputed)
        return std::nullopt;
    for (bool& highlighted : state.highlighted) {
        const std::optional<bool> flag = Flag(lines, "highlighted");
        if (!flag)
            return std::nullopt;
        highlighted = *flag;
    }
    const std::optional<bool> memoryVisible = Flag(lines, "memoryVisible");
    // Each row takes at least its line's tab and LF.
    const std::optional<long long> rows =
        lines.integer("rows", 0, static_cast<long long>(KeptTapeMaxSize / 2));
    if (!memoryVisible || !rows)
        return std::nullopt;
    state.currentValue = *currentValue;
    state.accumulator = *accumulator;
    state.memoryValue = *memoryValue;
    state.entryText = std::move(*entryText);
    state.caption = std::move(*caption);
    state.calcState = static_cast<CalcState>(*calcState);
    state.pendingOp = static_cast<Operator>(*pendingOp);
    state.displaySync = static_cast<DisplaySync>(*displaySync);
    state.secondIsComputed = *secondIsComputed;
    state.memoryVisible = *memoryVisible;
    // Rows are added as their lines are found and no room is reserved from the count, so a count
    // that is too high ends at the first missing line.
    for (long long i = 0; i < *rows; ++i) {
        const std::optional<std::string_view> line = lines.next();
        if (!line)
            return std::nullopt;
        const std::size_t tab = line->find('\t');
        if (tab == std::string_view::npos)
            return std::nullopt;
        std::optional<std::string> number = Unescaped(line->substr(0, tab));
        // Everything after the first tab is the mark; a second raw tab lands in it and Unescaped
        // refuses the row.
        std::optional<std::string> mark = Unescaped(line->substr(tab + 1));
        if (!number || !mark)
            return std::nullopt;
        snapshot.rows.push_back({std::move(*number), std::move(*mark)});
    }
    // The end line must come right after the counted rows and be the last one. A count that is too
    // low shows up here, as a row stands where "end" is expected.
    if (lines.next() != End || !lines.atEnd())
        return std::nullopt;
    return snapshot;
}

KeptTapeWriter::KeptTapeWriter(std::string path, std::chrono::milliseconds lockWait)
    : m_path(std::move(path)), m_writer(m_path, lockWait, [this]() -> WhenFreeWriter::Job {
          // m_waiting has two levels: empty means there is nothing to do, while holding an empty
          // snapshot means the file is to be removed.
          if (!m_waiting)
              return {};
          // The job takes the snapshot with it and leaves m_waiting empty, so a change that
          // arrives later is kept for a job of its own.
          return [this, next = *std::exchange(m_waiting, std::nullopt)] {
              if (!next)
                  return ::unlink(m_path.c_str()) == 0 || errno == ENOENT;
              return WriteFileAtomically(m_path, KeptTapeText(*next)).written();
          };
      })
{}

bool KeptTapeWriter::write(TapeSnapshot snapshot) { return change(std::move(snapshot)); }

bool KeptTapeWriter::remove() { return change(std::nullopt); }

bool KeptTapeWriter::change(std::optional<TapeSnapshot> snapshot)
{
    // The newest change replaces one that no job has taken yet, so states in between may never
    // reach the file.
    return m_writer.write([&] { m_waiting = std::move(snapshot); });
}

std::optional<TapeSnapshot> LoadKeptTape(const std::string& path)
{
    const ProfileFileText file = ReadProfileFile(path);
    // No kept tape is an ordinary start, so nothing is reported and nothing moved.
    if (file.missing)
        return std::nullopt;
    if (file.tooLarge || (file.text && file.text->size() > KeptTapeMaxSize)) {
        SayMovedAside(path, "larger than any tape");
        return std::nullopt;
    }
    if (!file.text) {
        SayMovedAside(path, "not a readable file");
        return std::nullopt;
    }
    std::optional<TapeSnapshot> snapshot = ReadKeptTapeText(*file.text);
    // An empty file fails in the parser as well, since its first line is missing; it is told apart
    // only for the message.
    if (!snapshot)
        SayMovedAside(path, file.text->empty() ? "empty" : "not a tape this version wrote");
    return snapshot;
}

} // namespace qwerl
