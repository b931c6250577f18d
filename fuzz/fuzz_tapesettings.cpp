// The tape calculator's settings file holding any bytes at all. Loading it never fails and gives
// values inside their corrected ranges. Then the settings writers write values taken from the
// input's first bytes into that same file, in an order the input picks. The file is far smaller
// than a writer refuses to grow and every value written is one the file can hold, so no write may
// be refused: every key written reads back from the written file, and every other setting keeps
// the value it had.
//
// Input: 32 bytes of values and order (fewer are read as zeros), then the file's bytes.
// The file lives in a directory of this process's own, in memory where the system offers it
// (every write syncs the file), removed when it ends. No write leaves another file beside it.
// Every stored and written position also goes through the twips conversions.
#include "fuzz/fuzzcheck.h"
#include "common/twips.h"
#include "tape/tapesettingsstore.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using qwerl::TapeSettings;

class ScratchFile {
public:
    ScratchFile()
    {
        std::error_code ignored;
        const bool inMemory =
            std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0;
        const std::filesystem::path base =
            inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qwerl-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "no scratch directory");
        m_dir = pattern;
        m_path = m_dir + "/ROLLSUM.INI";
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::string& path() const { return m_path; }

    void write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // How many names the directory holds: the settings file alone.
    std::size_t names() const
    {
        std::error_code ignored;
        const std::filesystem::directory_iterator entries(m_dir, ignored);
        return std::size_t(std::distance(entries, std::filesystem::directory_iterator()));
    }
    std::string read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_dir;
    std::string m_path;
};

const ScratchFile& Scratch()
{
    static const ScratchFile file;
    return file;
}

void CheckRanges(const TapeSettings& s)
{
    FUZZ_CHECK(s.fixedFloat >= 0 && s.fixedFloat <= 2, "FixedFloat %d", s.fixedFloat);
    FUZZ_CHECK(s.tapeLength >= qwerl::TapeLengthMin && s.tapeLength <= qwerl::TapeLengthMax,
               "TapeLength %d", s.tapeLength);
    FUZZ_CHECK(s.pasteAddWhere >= 0 && s.pasteAddWhere <= 2, "PasteAddWhere %d", s.pasteAddWhere);
    FUZZ_CHECK(s.pasteAddWhat >= 0 && s.pasteAddWhat <= 3, "PasteAddWhat %d", s.pasteAddWhat);
    FUZZ_CHECK(s.fontSize >= qwerl::FontSizeMin && s.fontSize <= qwerl::FontSizeMax, "Size %d",
               s.fontSize);
    FUZZ_CHECK(s.fontName.size() <= 79, "Name of %zu characters", s.fontName.size());
}

// A stored position goes to pixels when the window is placed and back to twips when it is saved:
// both directions saturate instead of overflowing, round to the nearest pixel, and a position
// comes back within half a pixel of what it was (or at the end of the int range).
void CheckTwips(int twips)
{
    constexpr long long HalfPixel = qwerl::TwipsPerPixel / 2;
    const int pixels = qwerl::TwipsToPixels(twips);
    const long long exact = static_cast<long long>(pixels) * qwerl::TwipsPerPixel;
    FUZZ_CHECK(std::llabs(exact - twips) <= HalfPixel, "%d twips gave %d pixels", twips, pixels);
    const int back = qwerl::PixelsToTwips(pixels);
    const long long clamped = std::clamp<long long>(exact, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max());
    FUZZ_CHECK(back == clamped, "%d pixels gave %d twips", pixels, back);
    FUZZ_CHECK(std::llabs(static_cast<long long>(back) - twips) <= HalfPixel,
               "%d twips came back as %d", twips, back);
    if (twips != std::numeric_limits<int>::min())
        FUZZ_CHECK(qwerl::TwipsToPixels(-twips) == -pixels, "%d twips not symmetric", twips);
    // A position in pixels, as a window manager may report it, saturates on the way to twips.
    const long long fromPixels = static_cast<long long>(twips) * qwerl::TwipsPerPixel;
    FUZZ_CHECK(qwerl::PixelsToTwips(twips)
                   == std::clamp<long long>(fromPixels, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()),
               "%d pixels did not saturate", twips);
}

void CheckPositions(const TapeSettings& s)
{
    for (const int twips : {s.mainLeft, s.mainTop, s.optionsLeft, s.optionsTop})
        CheckTwips(twips);
}

class Values {
public:
    Values(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int32_t int32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(next()) << (8 * i);
        return static_cast<std::int32_t>(v);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A face name as the font dialog may give it: letters, digits, blanks and a few marks.
std::string FaceName(Values& v)
{
    static constexpr std::string_view chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.&'()+,";
    const std::size_t length = v.next() % 40;
    std::string name;
    for (std::size_t i = 0; i < length; ++i)
        name += chars[v.next() % chars.size()];
    // Blanks around the name do not survive the file.
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return "MS Sans Serif";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t valueBytes = 32;
    const std::size_t head = std::min(size, valueBytes);
    const ScratchFile& file = Scratch();
    file.write(data + head, size - head);

    qwerl::TapeSettingsStore store(file.path());
    TapeSettings expected = store.load();
    CheckRanges(expected);
    CheckPositions(expected);

    Values v(data, head);
    const std::uint8_t order = v.next();
    const std::uint8_t flags = v.next();
    TapeSettings wanted;
    wanted.tapeVisible = flags & 1;
    const bool mainNormal = flags & 2;
    wanted.fontBold = flags & 4;
    wanted.fontItalic = flags & 8;
    wanted.fixedFloat = v.next() % 3;
    const int low = v.next();
    wanted.tapeLength = qwerl::TapeLengthMin + (low | (v.next() << 8)) % 961;
    wanted.pasteAddWhere = v.next() % 3;
    wanted.pasteAddWhat = v.next() % 4;
    wanted.mainLeft = v.int32();
    wanted.mainTop = v.int32();
    wanted.optionsLeft = v.int32();
    wanted.optionsTop = v.int32();
    CheckPositions(wanted);
    // A size the font dialog offers, which may carry a fraction.
    const int whole = qwerl::FontSizeMin + v.next() % 15;
    const double fontSize = whole + (v.next() % 4) * 0.25;
    wanted.fontName = FaceName(v);
    // Sizes are read back as their integer part.
    const int sizeRead = whole;

    for (int step = 0; step < 5; ++step) {
        bool ok = false;
        switch ((order + step) % 5) {
        case 0:
            ok = store.WriteTapeVisible(wanted.tapeVisible);
            expected.tapeVisible = wanted.tapeVisible;
            break;
        case 1:
            ok = store.WriteFixedFloat(wanted.fixedFloat);
            expected.fixedFloat = wanted.fixedFloat;
            break;
        case 2:
            ok = store.WritePasteOptions(wanted.tapeLength, wanted.pasteAddWhere,
                                         wanted.pasteAddWhat);
            expected.tapeLength = wanted.tapeLength;
            expected.pasteAddWhere = wanted.pasteAddWhere;
            expected.pasteAddWhat = wanted.pasteAddWhat;
            break;
        case 3:
            ok = store.WriteWindowPositions(mainNormal, wanted.mainLeft, wanted.mainTop,
                                            wanted.optionsLeft, wanted.optionsTop);
            if (mainNormal) {
                expected.mainLeft = wanted.mainLeft;
                expected.mainTop = wanted.mainTop;
            }
            expected.optionsLeft = wanted.optionsLeft;
            expected.optionsTop = wanted.optionsTop;
            break;
        case 4:
            ok = store.WriteTapeFont(wanted.fontBold, wanted.fontItalic, fontSize, wanted.fontName);
            expected.fontBold = wanted.fontBold;
            expected.fontItalic = wanted.fontItalic;
            expected.fontSize = sizeRead;
            expected.fontName = wanted.fontName;
            break;
        }
        const TapeSettings loaded = store.load();
        CheckRanges(loaded);
        FUZZ_CHECK(file.names() == 1, "write %d left %zu names beside the file", (order + step) % 5,
                   file.names() - 1);
        FUZZ_CHECK(ok, "write %d was refused", (order + step) % 5);
        FUZZ_CHECK(loaded == expected,
                   "write %d: settings read back differ (TapeLength %d/%d, "
                   "Main Left %d/%d, Size %d/%d, Name '%s'/'%s')",
                   (order + step) % 5, loaded.tapeLength, expected.tapeLength, loaded.mainLeft,
                   expected.mainLeft, loaded.fontSize, expected.fontSize, loaded.fontName.c_str(),
                   expected.fontName.c_str());
    }
    return 0;
}
