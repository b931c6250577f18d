// Times one paste of N megabytes of numbers, one per line, added after each line, into a tape of
// 1000 rows, and writes the tape text and the display to a file, so that two builds of the engine
// can be compared in one run, result for result. Uses only what every version of the engine has.
//   paste_timing MEGABYTES REPEATS OUTPUT_FILE
// Prints the median milliseconds of REPEATS pastes.
#include "tape/tapeengine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MEGABYTES REPEATS OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const std::size_t bytes = static_cast<std::size_t>(std::atof(argv[1]) * (1 << 20));
    const int repeats = std::max(1, std::atoi(argv[2]));
    std::string text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i)
        text += std::to_string(1000 + i % 9000) + "." + std::to_string(i % 100) + "\r\n";
    std::vector<double> ms;
    std::string result;
    for (int r = 0; r < repeats; ++r) {
        qwerl::TapeEngine engine(1000);
        const auto start = std::chrono::steady_clock::now();
        static_cast<void>(engine.paste(text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
        const std::string caption = engine.displayCaption();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        result = engine.tape().GetTapeText() + "display " + caption + "\n";
    }
    std::sort(ms.begin(), ms.end());
    std::ofstream(argv[3], std::ios::binary) << result;
    std::printf("%.2f\n", ms[ms.size() / 2]);
    return 0;
}
