// Writes one file from a process of its own, so that tests can run the write as another user or
// inside a private mount namespace with a small, full file system.
//
//   tape_atomicwrite_helper file PATH SIZE                 SIZE bytes of "n" replace PATH
//   tape_atomicwrite_helper linked PATH SIZE               the same, keeping PATH's hard links
//   tape_atomicwrite_helper profile PATH SECTION KEY VALUE one profile write
//
// Prints "ok" or "failed: <reason>" and exits with 0 or 1; 2 for a wrong command line.
#include "tape/atomicfile.h"
#include "tape/profile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if ((mode == "file" || mode == "linked") && argc == 4) {
        const std::string bytes(std::strtoul(argv[3], nullptr, 10), 'n');
        const qwerl::WriteResult result = mode == "file"
                                              ? qwerl::WriteFileAtomically(argv[2], bytes)
                                              : qwerl::WriteFileKeepingLinks(argv[2], bytes);
        if (!result.written()) {
            std::printf("failed: %s\n", result.reason().c_str());
            return 1;
        }
        std::printf("ok\n");
        return 0;
    }
    if (mode == "profile" && argc == 6) {
        const bool written = qwerl::WritePrivateProfileString(argv[3], argv[4], argv[5], argv[2]);
        std::printf(written ? "ok\n" : "failed: profile write\n");
        return written ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s file|linked PATH SIZE | profile PATH SECTION KEY VALUE\n",
                 argv[0]);
    return 2;
}
