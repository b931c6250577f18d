#include "tape/tapesettings.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace qwerl {

namespace {

constexpr std::string_view OptionsSection = "Options";
constexpr std::string_view PositionSection = "Position";
constexpr std::string_view FontSection = "Font";

// The caller's buffer of the classic interface: 80 characters, so at most 79 are kept.
constexpr int NameBufferSize = 80;

std::string BooleanText(bool value) { return value ? "-1" : "0"; }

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

TapeSettings LoadTapeSettings(const std::string& file)
{
    const TapeSettings defaults;
    TapeSettings s;
    s.tapeVisible = GetPrivateProfileInt(OptionsSection, "TapeVisible", -1, file) != 0;
    s.fixedFloat = IndexOrDefault(GetPrivateProfileInt(OptionsSection, "FixedFloat", 0, file), 2,
                                  defaults.fixedFloat);
    s.tapeLength = std::clamp<int>(GetPrivateProfileInt(OptionsSection, "TapeLength", TapeLengthDefault, file),
                                   TapeLengthMin, TapeLengthMax);
    s.pasteAddWhere = IndexOrDefault(GetPrivateProfileInt(OptionsSection, "PasteAddWhere", 0, file),
                                     2, defaults.pasteAddWhere);
    s.pasteAddWhat = IndexOrDefault(GetPrivateProfileInt(OptionsSection, "PasteAddWhat", 0, file),
                                    3, defaults.pasteAddWhat);
    s.mainLeft = GetPrivateProfileInt32(PositionSection, "Main Left", 120, file);
    s.mainTop = GetPrivateProfileInt32(PositionSection, "Main Top", 120, file);
    s.optionsLeft = GetPrivateProfileInt32(PositionSection, "Options Left", 240, file);
    s.optionsTop = GetPrivateProfileInt32(PositionSection, "Options Top", 240, file);
    s.fontBold = GetPrivateProfileInt(FontSection, "Bold", -1, file) != 0;
    s.fontItalic = GetPrivateProfileInt(FontSection, "Italic", 0, file) != 0;
    s.fontSize = std::clamp<int>(GetPrivateProfileInt(FontSection, "Size", 8, file), FontSizeMin,
                                 FontSizeMax);
    std::string name;
    const int count =
        GetPrivateProfileString(FontSection, "Name", defaults.fontName, name, NameBufferSize, file);
    s.fontName = name.substr(0, std::size_t(count));
    return s;
}

bool WriteTapeVisible(bool visible, const std::string& file)
{
    return WritePrivateProfileString(OptionsSection, "TapeVisible", BooleanText(visible), file);
}

bool WriteFixedFloat(int mode, const std::string& file)
{
    return WritePrivateProfileString(OptionsSection, "FixedFloat", std::to_string(mode), file);
}

bool WriteTapeFont(bool bold, bool italic, double size, const std::string& name,
                   const std::string& file)
{
    // Every key is written even after a failure, as each is its own call of the profile service.
    bool ok = WritePrivateProfileString(FontSection, "Bold", BooleanText(bold), file);
    ok &= WritePrivateProfileString(FontSection, "Italic", BooleanText(italic), file);
    ok &= WritePrivateProfileString(FontSection, "Size", DecimalText(size), file);
    ok &= WritePrivateProfileString(FontSection, "Name", name, file);
    return ok;
}

bool WritePasteOptions(int tapeLength, int pasteAddWhere, int pasteAddWhat, const std::string& file)
{
    const auto write = [&](std::string_view key, int value) {
        return WritePrivateProfileString(OptionsSection, key, std::to_string(value), file);
    };
    bool ok = write("TapeLength", tapeLength);
    ok &= write("PasteAddWhere", pasteAddWhere);
    ok &= write("PasteAddWhat", pasteAddWhat);
    return ok;
}

bool WriteWindowPositions(bool mainWindowNormal, std::int32_t mainLeft, std::int32_t mainTop,
                          std::int32_t optionsLeft, std::int32_t optionsTop,
                          const std::string& file)
{
    const auto write = [&](std::string_view key, std::int32_t value) {
        return WritePrivateProfileString(PositionSection, key, std::to_string(value), file);
    };
    bool ok = true;
    if (mainWindowNormal) {
        ok &= write("Main Top", mainTop);
        ok &= write("Main Left", mainLeft);
    }
    ok &= write("Options Top", optionsTop);
    ok &= write("Options Left", optionsLeft);
    return ok;
}

ScreenPosition PullOntoScreen(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::int32_t screenWidth,
                              std::int32_t screenHeight)
{
    // Summed in 64 bits: a position near the 32-bit limit plus a width must not wrap.
    ScreenPosition pos{left, top};
    if (std::int64_t(left) + width > screenWidth)
        pos.left = std::int32_t(std::int64_t(screenWidth) - width);
    if (std::int64_t(top) + height > screenHeight)
        pos.top = std::int32_t(std::int64_t(screenHeight) - height);
    return pos;
}

} // namespace qwerl
