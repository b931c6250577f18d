// Loads or writes the tape settings from a process of its own, so that tests can do it as a user
// who may not read or write the file.
//
//   tape_hostile_helper load PATH    prints every setting the store loads, one per line
//   tape_hostile_helper write PATH   runs every settings writer, printing "ok" or "failed" for each
//
// Exits with 0; 2 for a wrong command line.
#include "tape/tapesettingsstore.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc != 3 || (mode != "load" && mode != "write")) {
        std::fprintf(stderr, "usage: %s load|write PATH\n", argv[0]);
        return 2;
    }
    qwerl::TapeSettingsStore store(argv[2]);
    if (mode == "load") {
        const qwerl::TapeSettings s = store.load();
        std::printf(
            "TapeVisible=%d\nFixedFloat=%d\nTapeLength=%d\nPasteAddWhere=%d\nPasteAddWhat=%d\n"
            "Main Left=%d\nMain Top=%d\nOptions Left=%d\nOptions Top=%d\n"
            "Bold=%d\nItalic=%d\nSize=%d\nName=%s\n",
            s.tapeVisible, s.fixedFloat, s.tapeLength, s.pasteAddWhere, s.pasteAddWhat, s.mainLeft,
            s.mainTop, s.optionsLeft, s.optionsTop, s.fontBold, s.fontItalic, s.fontSize,
            s.fontName.c_str());
        return 0;
    }
    const auto report = [](const char* name, bool ok) {
        std::printf("%s %s\n", name, ok ? "ok" : "failed");
    };
    report("TapeVisible", store.WriteTapeVisible(false));
    report("FixedFloat", store.WriteFixedFloat(2));
    report("PasteOptions", store.WritePasteOptions(500, 1, 3));
    report("WindowPositions", store.WriteWindowPositions(true, 1, 2, 3, 4));
    report("TapeFont", store.WriteTapeFont(false, true, 12.5, "Courier New"));
    return 0;
}
