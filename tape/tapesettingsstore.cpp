/*
 * Loads the tape's settings with a usable value for each key, and saves changed keys without
 * rewriting the others from memory. The Write... methods turn values into key texts and pass them
 * to write(), which gathers them in m_waiting. When m_writer asks for work, the gathered changes
 * are handed over as one job, and writeChanges() applies them to the file as it is then.
 */
#include "tape/tapesettingsstore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

namespace qwerl {

namespace {

constexpr std::string_view OptionsSection = "Options";
constexpr std::string_view PositionSection = "Position";
constexpr std::string_view FontSection = "Font";

// The caller's buffer of the classic interface: 80 characters, so at most 79 are kept.
constexpr int NameBufferSize = 80;

// True is stored as -1, but load() takes any number other than 0 as true.
std::string BooleanText(bool value) { return value ? "-1" : "0"; }

// std::to_chars ignores the locale, so the decimal separator is a point everywhere: 8.25 gives
// "8.25". A value too long for the buffer gives "0", which load() raises to FontSizeMin.
std::string DecimalText(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// An index into a list the window builds (format modes, paste choices) must name an entry.
int IndexOrDefault(int value, int last, int defaultValue)
{
    return value >= 0 && value <= last ? value : defaultValue;
}

} // namespace

// The writer calls the lambda to fetch its next job, and an empty job means nothing waits.
// std::exchange moves the changes into the job and leaves the list empty, so later changes collect
// for the next job. Lambda and job both hold `this`, so the store must stay at its address while
// the writer lives. m_path is also handed to m_writer here and so must be declared before it.
TapeSettingsStore::TapeSettingsStore(std::string path, Reader reader,
                                     std::chrono::milliseconds lockWait)
    : m_path(std::move(path)),
      m_reader(std::move(reader)),
      m_writer(m_path, lockWait, [this]() -> WhenFreeWriter::Job {
          if (m_waiting.empty())
              return {};
          return [this, changes = std::exchange(m_waiting, {})] { return writeChanges(changes); };
      })
{}

TapeSettings TapeSettingsStore::load() const
{
    const ProfileFileText file = m_reader(m_path);
    if (file.tooLarge) {
        std::fprintf(stderr,
                     "qwerl: the settings file %s is larger than %zu MB; it is neither read nor "
                     "written, and every setting keeps its default\n",
                     m_path.c_str(), ProfileFileMaxSize / (1024 * 1024));
    }
    // Without text the profile is empty, and each lookup below falls back to its default.
    const ProfileText ini(file.text ? std::string_view(*file.text) : std::string_view());
    const TapeSettings defaults;
    TapeSettings s;
    s.tapeVisible = ini.GetInt(OptionsSection, "TapeVisible", -1) != 0;
    // A wrong index falls back to the default, as its nearest neighbour would be an arbitrary
    // choice, while a length or size is pulled to the nearest limit: FixedFloat=7 loads as 0,
    // TapeLength=5000 as 1000.
    s.fixedFloat =
        IndexOrDefault(ini.GetInt(OptionsSection, "FixedFloat", 0), 2, defaults.fixedFloat);
    s.tapeLength = std::clamp<int>(ini.GetInt(OptionsSection, "TapeLength", TapeLengthDefault),
                                   TapeLengthMin, TapeLengthMax);
    s.pasteAddWhere =
        IndexOrDefault(ini.GetInt(OptionsSection, "PasteAddWhere", 0), 2, defaults.pasteAddWhere);
    s.pasteAddWhat =
        IndexOrDefault(ini.GetInt(OptionsSection, "PasteAddWhat", 0), 3, defaults.pasteAddWhat);
    s.keepTape = ini.GetInt(OptionsSection, "KeepTape", 0) != 0;
    s.mainLeft = ini.GetInt32(PositionSection, "Main Left", 120);
    s.mainTop = ini.GetInt32(PositionSection, "Main Top", 120);
    s.optionsLeft = ini.GetInt32(PositionSection, "Options Left", 240);
    s.optionsTop = ini.GetInt32(PositionSection, "Options Top", 240);
    s.fontBold = ini.GetInt(FontSection, "Bold", -1) != 0;
    s.fontItalic = ini.GetInt(FontSection, "Italic", 0) != 0;
    s.fontSize = std::clamp<int>(ini.GetInt(FontSection, "Size", 8), FontSizeMin, FontSizeMax);
    std::string name;
    const int count = ini.GetString(FontSection, "Name", defaults.fontName, name, NameBufferSize);
    s.fontName = name.substr(0, std::size_t(count));
    return s;
}

// Keeps one entry for each section and key, holding the latest value. If TapeVisible goes on and
// then off while the folder is busy, only the "0" reaches the file.
bool TapeSettingsStore::write(const std::vector<ProfileKey>& keys)
{
    return m_writer.write([&] {
        for (const ProfileKey& key : keys) {
            const auto same =
                std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Change& c) {
                    return c.section == key.section && c.key == key.key;
                });
            if (same != m_waiting.end())
                same->value = key.value;
            else
                m_waiting.push_back({key.section, key.key, key.value});
        }
    });
}

// Reads the file when the job runs, not when the change was made: other writers may have altered
// it during the wait, and their keys must survive.
bool TapeSettingsStore::writeChanges(const std::vector<Change>& changes) const
{
    std::vector<ProfileKey> keys;
    for (const Change& change : changes)
        keys.push_back({change.section, change.key, change.value});
    const ProfileFileText current = m_reader(m_path);
    return WriteProfileKeys(m_path, current, keys);
}

bool TapeSettingsStore::WriteTapeVisible(bool visible)
{
    return write({{OptionsSection, "TapeVisible", BooleanText(visible)}});
}

bool TapeSettingsStore::WriteKeepTape(bool keep)
{
    return write({{OptionsSection, "KeepTape", BooleanText(keep)}});
}

// Written as given; the range is checked when load() reads it back.
bool TapeSettingsStore::WriteFixedFloat(int mode)
{
    return write({{OptionsSection, "FixedFloat", std::to_string(mode)}});
}

// The four keys go in one call, so they join the waiting changes together. The size keeps its
// fraction in the file, though load() returns a whole number.
bool TapeSettingsStore::WriteTapeFont(bool bold, bool italic, double size, const std::string& name)
{
    return write({{FontSection, "Bold", BooleanText(bold)},
                  {FontSection, "Italic", BooleanText(italic)},
                  {FontSection, "Size", DecimalText(size)},
                  {FontSection, "Name", name}});
}

bool TapeSettingsStore::WritePasteOptions(int tapeLength, int pasteAddWhere, int pasteAddWhat)
{
    return write({{OptionsSection, "TapeLength", std::to_string(tapeLength)},
                  {OptionsSection, "PasteAddWhere", std::to_string(pasteAddWhere)},
                  {OptionsSection, "PasteAddWhat", std::to_string(pasteAddWhat)}});
}

// When the main window is not in its normal state, its keys are left out, so the file keeps the
// position stored before. The options window's position is written either way.
bool TapeSettingsStore::WriteWindowPositions(bool mainWindowNormal, std::int32_t mainLeft,
                                             std::int32_t mainTop, std::int32_t optionsLeft,
                                             std::int32_t optionsTop)
{
    std::vector<ProfileKey> keys;
    if (mainWindowNormal) {
        keys.push_back({PositionSection, "Main Top", std::to_string(mainTop)});
        keys.push_back({PositionSection, "Main Left", std::to_string(mainLeft)});
    }
    keys.push_back({PositionSection, "Options Top", std::to_string(optionsTop)});
    keys.push_back({PositionSection, "Options Left", std::to_string(optionsLeft)});
    return write(keys);
}

} // namespace qwerl
